// Rooms of v9 and v10: the configuration, interactive room and commit records, the configuration
// compile, and the room compile, verify and upgrade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ds_v9_room_fixtures.hpp"
#include "json/json.hpp"
#include "zrc/data_science/v10/version.hpp"
#include "zrc/error/error.hpp"

namespace dr = kelvo_data_room_api::proto::data_room;
namespace v9 = zrc::data_science::v9;
namespace v9_shape = zrc::data_science::v9_shape;
namespace v10 = zrc::data_science::v10;
using namespace ds_room_test;

namespace {

template <class T>
std::string rewrite(const std::string& text) {
    try {
        return zrc::json::to_string(zrc::json::from_str<T>(text));
    } catch (const zrc::json::Error& e) {
        return "error: " + e.message();
    }
}

struct Case {
    std::string input;
    std::string expected;
};

// JSON's object with MEMBER ("key":value) appended.
std::string with(std::string json, const std::string& member) { return json.insert(json.size() - 1, "," + member); }

// CONFIG's JSON with the member KEY (and its value) removed.
std::string without(std::string json, const std::string& key) {
    const auto at = json.find("\"" + key + "\":");
    const auto end = json.find_first_of(",}", at);
    json.erase(at, end - at + (json[end] == ',' ? 1 : 0));
    if (json[json.size() - 2] == ',') json.erase(json.size() - 2, 1);
    return json;
}

TEST(RoomConfigurationV9, Json) {
    const std::string config = Config{}.json();
    Config no_specifications;
    no_specifications.specifications = "[]";
    const std::string bare = no_specifications.json();
    const std::string rest = R"("enableServersideWasmValidation":false,"enableTestDatasets":false,"enablePostWorker":false,)"
                             R"("enableSqliteWorker":false,"enableSafePythonWorkerStacktrace":false,)"
                             R"("enableAllowEmptyFilesInValidation":false,"enableAirlock":false)";
    const std::string values16 = R"(["room","Title","Description",[],[],false,"PEM",[],null,false,false,false,false,false,false,false)";
    const Case cases[] = {
        {config, config},
        // Keys in any order; the two optional keys left out come back as null and false.
        {R"({"enableAirlock":false,"x":[{"y":1}],"title":"Title","id":"room","description":"Description","participants":[],)"
         R"("nodes":[],"enableDevelopment":false,"enclaveRootCertificatePem":"PEM","enclaveSpecifications":)" +
             specifications + "," + rest.substr(0, rest.size() - 22) + "}",
         config},
        {without(without(config, "davSecretIdBase64"), "enableForceSparkValidation"), config},
        {without(config, "enableAirlock"), "error: missing field `enableAirlock`"},
        {without(without(config, "enableAirlock"), "title"), "error: missing field `title`"},
        {R"({"enableDevelopment":true,"enableDevelopment":true})", "error: duplicate field `enableDevelopment`"},
        {R"({"davSecretIdBase64":null,"davSecretIdBase64":null})", "error: duplicate field `davSecretIdBase64`"},
        {R"({"z":1,"z":2,"EnableDevelopment":true,)" + config.substr(1), config},
        {with(without(config, "davSecretIdBase64"), R"("davSecretIdBase64":5)"),
         "error: invalid type: integer `5`, expected a string"},
        {with(without(config, "enableForceSparkValidation"), R"("enableForceSparkValidation":null)"),
         "error: invalid type: null, expected a boolean"},
        {R"({"participants":{}})", "error: invalid type: map, expected a sequence"},
        {values16 + "]", bare},
        {values16 + ",true]", bare.substr(0, bare.size() - 6) + "true}"},
        {R"(["room","Title","Description",[],[],false,"PEM",[],null,false,false,false,false,false,false])",
         "error: invalid length 15, expected struct DataScienceDataRoomConfigurationV9 with 17 elements"},
        {values16 + ",true,1]", "error: trailing characters"},
        {"1", "error: invalid type: integer `1`, expected struct DataScienceDataRoomConfigurationV9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rewrite<v9::data_room::DataScienceDataRoomConfigurationV9>(c.input), c.expected) << c.input;
    }
    EXPECT_EQ(rewrite<v10::data_room::DataScienceDataRoomConfigurationV10>("[]"),
              "error: invalid length 0, expected struct DataScienceDataRoomConfigurationV10 with 17 elements");
}

TEST(RoomV9, Json) {
    const std::string config = Config{}.json();
    const std::string c = commit("c", initial_pin(), sql_node("q"));
    const std::string interactive = R"({"interactive":{"initialConfiguration":)" + config + R"(,"commits":[)" + c +
                                    R"(],"enableAutomergeFeature":true}})";
    const Case cases[] = {
        {R"({"static":)" + config + "}", R"({"static":)" + config + "}"},
        {R"({ "interactive" : {"enableAutomergeFeature":true,"note":{"a":[1]},"commits":[)" + c +
             R"(],"initialConfiguration":)" + config + "}}",
         interactive},
        {R"({"interactive":[)" + config + ",[" + c + "],true]}", interactive},
        {R"({"interactive":[)" + config + ",[]]}",
         "error: invalid length 2, expected struct InteractiveDataScienceDataRoomV9 with 3 elements"},
        {R"({"interactive":[)" + config + ",[],true,1]}", "error: trailing characters"},
        {R"({"interactive":5})", "error: invalid type: integer `5`, expected struct InteractiveDataScienceDataRoomV9"},
        {R"({"static":)" + config + R"(,"interactive":{}})", "error: expected value"},
        {R"("static")", "error: invalid type: unit variant, expected newtype variant"},
        {R"("Static")", "error: unknown variant `Static`, expected `static` or `interactive`"},
        {R"({"Static":{}})", "error: unknown variant `Static`, expected `static` or `interactive`"},
        {R"({"interactive":{"initialConfiguration":)" + config + R"(,"commits":[]}})",
         "error: missing field `enableAutomergeFeature`"},
        {R"({"interactive":{"initialConfiguration":)" + config + "}}", "error: missing field `commits`"},
        {R"({"interactive":{"commits":[],"commits":[]}})", "error: duplicate field `commits`"},
        {R"({"interactive":{"initialConfiguration":)" + config + R"(,"commits":[],"enableAutomergeFeature":null}})",
         "error: invalid type: null, expected a boolean"},
        {R"({"interactive":{"commits":[[]]}})", "error: invalid length 0, expected struct DataScienceCommitV9 with 5 elements"},
        {R"({"interactive":{"initialConfiguration":[]}})",
         "error: invalid length 0, expected struct DataScienceDataRoomConfigurationV9 with 17 elements"},
    };
    for (const auto& x : cases) EXPECT_EQ(rewrite<v9::data_room::DataScienceDataRoomV9>(x.input), x.expected) << x.input;
    // The v10 records carry their own names.
    EXPECT_EQ(rewrite<v10::data_room::DataScienceDataRoomV10>(R"({"interactive":{"commits":[1]}})"),
              "error: invalid type: integer `1`, expected struct DataScienceCommitV10");
    EXPECT_EQ(rewrite<v10::data_room::DataScienceDataRoomV10>(R"({"interactive":1})"),
              "error: invalid type: integer `1`, expected struct InteractiveDataScienceDataRoomV10");
}

TEST(CommitV9, Json) {
    const std::string node = sql_node("q");
    const std::string written = R"({"id":"c","name":"N","enclaveDataRoomId":"AB","historyPin":"cD","kind":{"addComputation":)"
                                R"({"node":)" + node + R"(,"analysts":[],"enclaveSpecifications":[]}}})";
    const std::string kind = R"({"addComputation":{"node":)" + node + R"(,"analysts":[],"enclaveSpecifications":[]}})";
    const Case cases[] = {
        {written, written},
        {R"({"kind":)" + kind + R"(,"x":{"y":[]},"historyPin":"cD","enclaveDataRoomId":"AB","name":"N","id":"c"})", written},
        {R"(["c","N","AB","cD",{"addComputation":[)" + node + R"(,[],[]]}])", written},
        {R"({"id":"c","name":"N","enclaveDataRoomId":"AB","kind":)" + kind + "}", "error: missing field `historyPin`"},
        {R"({"id":"c","name":"N","name":"M"})", "error: duplicate field `name`"},
        {R"({"kind":"addComputation"})", "error: invalid type: unit variant, expected newtype variant"},
        {R"({"kind":{"addNode":{}}})", "error: unknown variant `addNode`, expected `addComputation`"},
        {R"({"kind":{"addComputation":{"node":)" + node + R"(,"analysts":[],"enclaveSpecifications":[]},"x":1}})",
         "error: expected value"},
        {R"({"kind":{}})", "error: expected value"},
        {R"({"kind":{"addComputation":{"node":)" + node + R"(,"analysts":"a@x"}}})",
         "error: invalid type: string \"a@x\", expected a sequence"},
        {R"({"kind":{"addComputation":[)" + node + "]}})",
         "error: invalid length 1, expected struct AddComputationCommitV9 with 3 elements"},
        {R"(["c","N","AB","cD"])", "error: invalid length 4, expected struct DataScienceCommitV9 with 5 elements"},
        {"null", "error: invalid type: null, expected struct DataScienceCommitV9"},
    };
    for (const auto& x : cases) EXPECT_EQ(rewrite<v9::commit::DataScienceCommitV9>(x.input), x.expected) << x.input;
    EXPECT_EQ(rewrite<v10::commit::DataScienceCommitV10>(written), written);
    EXPECT_EQ(rewrite<v10::commit::DataScienceCommitV10>(R"(["c","N","AB","cD"])"),
              "error: invalid length 4, expected struct DataScienceCommitV10 with 5 elements");
}

// ---- configuration compile --------------------------------------------------------------------

dr::DataRoom decoded(const zrc::wire::Bytes& data_room) { return zrc::wire::decode_length_delimited<dr::DataRoom>(data_room); }

// A compiled configuration, its data room decoded.
struct CompiledConfiguration {
    dr::DataRoom data_room;
    v9_shape::shared::CommitCompileState state;
};

CompiledConfiguration compile(const Config& config, bool interactive = false) {
    auto out = v9_shape::data_room::compile_configuration(
        zrc::json::from_str<v9::data_room::DataScienceDataRoomConfigurationV9>(config.json()), interactive,
        v9::V9::node_compiler);
    return {decoded(out.data_room), std::move(out.state)};
}

std::string compile_error(const Config& config) {
    try {
        compile(config);
        return "compiled";
    } catch (const zrc::error::CompileError& e) {
        return e.text();
    }
}

std::vector<std::string> ids(const dr::DataRoom& room) {
    std::vector<std::string> out;
    for (const auto& e : room.initial_configuration->elements) out.push_back(e.id);
    return out;
}

// A permission as "Kind" or "Kind(node id)".
std::string name(const dr::Permission& p) {
    static const char* const names[] = {"",
                                        "ExecuteCompute",
                                        "LeafCrud",
                                        "RetrieveDataRoom",
                                        "RetrieveAuditLog",
                                        "RetrieveDataRoomStatus",
                                        "UpdateDataRoomStatus",
                                        "RetrievePublishedDatasets",
                                        "DryRun",
                                        "GenerateMergeSignature",
                                        "ExecuteDevelopmentCompute",
                                        "MergeConfigurationCommit",
                                        "RetrieveComputeResult",
                                        "CasAuxiliaryState",
                                        "ReadAuxiliaryState"};
    std::string out = names[p.permission.index()];
    if (const auto* x = std::get_if<dr::ExecuteComputePermission>(&p.permission)) out += "(" + x->compute_node_id + ")";
    if (const auto* x = std::get_if<dr::RetrieveComputeResultPermission>(&p.permission)) out += "(" + x->compute_node_id + ")";
    if (const auto* x = std::get_if<dr::LeafCrudPermission>(&p.permission)) out += "(" + x->leaf_node_id + ")";
    return out;
}

// The permissions of a user permission element, basic ones left out.
std::vector<std::string> own_permissions(const dr::ConfigurationElement& element) {
    std::vector<std::string> out;
    for (const auto& p : std::get<dr::UserPermission>(element.element).permissions) {
        const auto n = name(p);
        if (n.find('(') != std::string::npos || n == "UpdateDataRoomStatus") out.push_back(n);
    }
    return out;
}

std::vector<std::string> all_permissions(const dr::ConfigurationElement& element) {
    std::vector<std::string> out;
    for (const auto& p : std::get<dr::UserPermission>(element.element).permissions) out.push_back(name(p));
    return out;
}

const std::vector<std::string> basic = {"RetrieveDataRoomStatus", "RetrieveAuditLog",   "RetrieveDataRoom",
                                        "RetrievePublishedDatasets", "DryRun", "CasAuxiliaryState",
                                        "ReadAuxiliaryState"};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ConfigurationCompileV9, EmptyRoom) {
    Config config;
    config.specifications = "[]";
    const auto [room, state] = compile(config);
    EXPECT_EQ(room.id, "room");
    EXPECT_EQ(room.name, "Title");
    EXPECT_EQ(room.description, "Description");
    EXPECT_TRUE(std::holds_alternative<dr::StaticDataRoomPolicy>(room.governance_protocol->policy));
    ASSERT_EQ(ids(room), std::vector<std::string>{"authentication_method"});
    const auto& auth = std::get<dr::AuthenticationMethod>(room.initial_configuration->elements[0].element);
    EXPECT_EQ(auth, (dr::AuthenticationMethod{std::nullopt, dr::PkiPolicy{{'P', 'E', 'M'}}, std::nullopt}));
    EXPECT_TRUE(state.commits.empty());
    EXPECT_FALSE(state.is_interactive);
}

TEST(ConfigurationCompileV9, ElementsAndPermissions) {
    Config config;
    // "q" reads "t", which is listed after it: the node table is complete before compiling.
    config.nodes = "[" + sql_node("q", "t") + "," + table_leaf("t") + "]";
    config.participants = R"([{"user":"o@x","permissions":[{"dataOwner":{"nodeId":"t"}}]},)"
                          R"({"user":"a@x","permissions":[{"analyst":{"nodeId":"q"}},{"manager":{}}]}])";
    const auto [room, state] = compile(config);
    // The specifications, each node's elements in list order (the table's validation nodes after
    // its leaf), the authentication method, then the participants in list order.
    const auto all = ids(room);
    ASSERT_EQ(all.size(), 15u);
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 5),
              (std::vector<std::string>{"driver", "python", "static", "q", "t_leaf"}));
    EXPECT_EQ(std::vector<std::string>(all.end() - 3, all.end()),
              (std::vector<std::string>{"authentication_method", "participant_o@x", "participant_a@x"}));
    const auto& elements = room.initial_configuration->elements;
    EXPECT_EQ(all_permissions(elements[elements.size() - 1]),
              (basic + std::vector<std::string>{"ExecuteCompute(q)", "RetrieveComputeResult(q)", "UpdateDataRoomStatus"}));
    EXPECT_EQ(own_permissions(elements[elements.size() - 2]),
              (std::vector<std::string>{"LeafCrud(t_leaf)", "ExecuteCompute(t_validation)",
                                        "RetrieveComputeResult(t_validation)", "RetrieveComputeResult(t_validation_check)",
                                        "ExecuteCompute(t_validation_check)", "RetrieveComputeResult(t_validation_report)",
                                        "ExecuteCompute(t_validation_report)"}));
    EXPECT_EQ(state.participants.size(), 2u);
    EXPECT_EQ(state.participant_histories.size(), 2u);
    EXPECT_EQ(state.enclave_specifications.at("python").workerProtocol, 4u);
    EXPECT_TRUE(v9_shape::shared::find_node(state.nodes, "t"));

    // Interactive rooms give every participant the merge permissions; development adds its own.
    config.development = true;
    const auto interactive = compile(config, true).data_room;
    EXPECT_TRUE(std::holds_alternative<dr::AffectedDataOwnersApprovePolicy>(interactive.governance_protocol->policy));
    EXPECT_EQ(all_permissions(interactive.initial_configuration->elements.back()),
              (basic + std::vector<std::string>{"ExecuteDevelopmentCompute", "GenerateMergeSignature",
                                                "MergeConfigurationCommit", "ExecuteCompute(q)",
                                                "RetrieveComputeResult(q)", "UpdateDataRoomStatus"}));
}

TEST(ConfigurationCompileV9, CarriedSwitchesChangeNothing) {
    Config config;
    config.nodes = "[" + raw_leaf("a") + "]";
    const auto plain = compile(config).data_room;
    config.airlock = true;
    auto json = config.json();
    for (const char* key : {"enableServersideWasmValidation", "enableTestDatasets", "enablePostWorker", "enableSqliteWorker",
                            "enableSafePythonWorkerStacktrace", "enableAllowEmptyFilesInValidation"}) {
        const auto at = json.find(std::string("\"") + key + "\":false");
        json.replace(at + std::string(key).size() + 3, 5, "true");
    }
    EXPECT_EQ(decoded(v9_shape::data_room::compile_configuration(
                          zrc::json::from_str<v9::data_room::DataScienceDataRoomConfigurationV9>(json), false,
                          v9::V9::node_compiler)
                          .data_room),
              plain);
}

TEST(ConfigurationCompileV9, SecretIdAndFailureOrder) {
    Config config;
    config.dav_secret = R"("AQID")";
    const auto auth = std::get<dr::AuthenticationMethod>(compile(config).data_room.initial_configuration->elements.back().element);
    EXPECT_EQ(auth.dav_secret, (dr::DavSecretPolicy{{1, 2, 3}}));

    const Case cases[] = {
        {R"("ab*d")", "Failed to decode dav secret id: Invalid byte 42, offset 2."},
        {R"("A")", "Failed to decode dav secret id: Encoded text cannot have a 6-bit remainder."},
        {R"("AB")", "Failed to decode dav secret id: Invalid last symbol 66, offset 1."},
    };
    for (const auto& c : cases) {
        config.dav_secret = c.input;
        EXPECT_EQ(compile_error(config), c.expected) << c.input;
    }
    // Specifications first, then nodes, then the secret id, then participants.
    config.participants = R"([{"user":"u","permissions":[{"analyst":{"nodeId":"nowhere"}}]}])";
    EXPECT_EQ(compile_error(config), "Failed to decode dav secret id: Invalid last symbol 66, offset 1.");
    config.nodes = "[" + sql_node("q", "missing") + "]";
    EXPECT_EQ(compile_error(config), "No node found for 'missing'");
    config.specifications = R"([{"id":"bad","attestationProtoBase64":"*","workerProtocol":0}])";
    EXPECT_EQ(compile_error(config).substr(0, 44), "Failed to decode base64 attestation spec 'ba");
    config = Config{};
    config.participants = R"([{"user":"u","permissions":[{"analyst":{"nodeId":"nowhere"}}]}])";
    EXPECT_EQ(compile_error(config), "No node found for 'nowhere'");
}

// ---- room compile, verify, upgrade ------------------------------------------------------------

using RoomV9 = v9::data_room::DataScienceDataRoomV9;

RoomV9 room_v9(const std::string& body) { return zrc::json::from_str<RoomV9>(body); }

// A compiled room, its messages decoded.
struct CompiledRoom {
    dr::DataRoom data_room;
    std::vector<dr::ConfigurationCommit> commits;
    v9::V9::Context context;
};

CompiledRoom compile_room(const RoomV9& room) {
    auto out = v9::V9::compile_room(RoomV9(room));
    CompiledRoom result{decoded(out.data_room), {}, std::move(out.context)};
    for (const auto& commit : out.commits) {
        result.commits.push_back(zrc::wire::decode_length_delimited<dr::ConfigurationCommit>(commit));
    }
    return result;
}

std::string compile_error(const RoomV9& room) {
    try {
        v9::V9::compile_room(RoomV9(room));
        return "compiled";
    } catch (const zrc::error::CompileError& e) {
        return e.text();
    }
}

std::string verify_error(const dr::DataRoom& data_room, const std::vector<dr::ConfigurationCommit>& commits,
                         const RoomV9& room) {
    try {
        v9::V9::verify_room(data_room, commits, room);
        return "verified";
    } catch (const zrc::error::VerificationError& e) {
        return e.text();
    }
}

TEST(RoomCompileV9, StaticAndInteractive) {
    Config config;
    config.nodes = "[" + raw_leaf("a") + "]";
    const auto s = compile_room(room_v9(static_body(config)));
    EXPECT_TRUE(s.commits.empty());
    EXPECT_TRUE(std::holds_alternative<dr::StaticDataRoomPolicy>(s.data_room.governance_protocol->policy));
    const auto i = compile_room(room_v9(interactive_body(config)));
    EXPECT_TRUE(i.commits.empty());
    EXPECT_TRUE(i.context.commits.empty());
    EXPECT_TRUE(i.context.is_interactive);
    EXPECT_TRUE(std::holds_alternative<dr::AffectedDataOwnersApprovePolicy>(i.data_room.governance_protocol->policy));

    // Each commit compiles against the context the earlier ones left.
    const std::string c1 = commit("c1", initial_pin(), sql_node("q", "a"));
    const auto two = compile_room(room_v9(interactive_body(config, "[" + c1 + "," + commit("c2", initial_pin(), sql_node("r", "a")) + "]")));
    ASSERT_EQ(two.commits.size(), 2u);
    EXPECT_EQ(two.commits[0].id, "c1");
    EXPECT_EQ(two.commits[1].id, "c2");
    EXPECT_EQ(two.context.commits.size(), 2u);
    // The automerge switch changes nothing.
    const auto merged = compile_room(room_v9(interactive_body(config, "[" + c1 + "," + commit("c2", initial_pin(), sql_node("r", "a")) + "]", true)));
    EXPECT_EQ(merged.data_room, two.data_room);
    EXPECT_EQ(merged.commits, two.commits);
    // A failing commit fails the room with its own text.
    EXPECT_EQ(compile_error(room_v9(interactive_body(config, "[" + c1 + "," + commit("c2", initial_pin(), sql_node("q", "a")) + "]"))),
              "Merge conflict: Trying to add node that was added previously");
}

TEST(RoomCompileV9, Verify) {
    Config config;
    config.nodes = "[" + raw_leaf("a") + "]";
    const auto room = room_v9(interactive_body(
        config, "[" + commit("c1", initial_pin(), sql_node("q", "a")) + "," + commit("c2", initial_pin(), sql_node("r", "a")) + "]"));
    const auto out = compile_room(room);
    EXPECT_EQ(verify_error(out.data_room, out.commits, room), "verified");
    const std::vector<dr::ConfigurationCommit> swapped{out.commits[1], out.commits[0]};
    EXPECT_EQ(verify_error(out.data_room, swapped, room),
              "Expected: (" + zrc::wire::debug(out.data_room) + ", [" + zrc::wire::debug(out.commits[1]) + ", " +
                  zrc::wire::debug(out.commits[0]) + "]) but got: (" + zrc::wire::debug(out.data_room) + ", [" +
                  zrc::wire::debug(out.commits[0]) + ", " + zrc::wire::debug(out.commits[1]) + "])");
    EXPECT_EQ(verify_error(out.data_room, {out.commits[0]}, room).substr(0, 10), "Expected: ");
    auto renamed = out.data_room;
    renamed.name = "Other";
    EXPECT_EQ(verify_error(renamed, out.commits, room).substr(0, 10), "Expected: ");
    // A static room verifies against an empty commit list only.
    const auto s = room_v9(static_body(config));
    const auto static_out = compile_room(s);
    EXPECT_EQ(verify_error(static_out.data_room, {}, s), "verified");
    EXPECT_EQ(verify_error(static_out.data_room, {out.commits[0]}, s).substr(0, 10), "Expected: ");
    try {
        config.nodes = "[" + sql_node("q", "missing") + "]";
        v9::V9::verify_room(out.data_room, out.commits, room_v9(static_body(config)));
        FAIL();
    } catch (const zrc::error::VerificationError& e) {
        EXPECT_TRUE(e.encoding_failed());
        EXPECT_EQ(e.text(), "encoding to encoded type failed: No node found for 'missing'");
    }
}

TEST(RoomCompileV9, UpgradeToV10KeepsEverything) {
    Config config;
    config.nodes = "[" + raw_leaf("a") + "]";
    config.dav_secret = R"("AQID")";
    const std::string commits = "[" + commit("c1", initial_pin(), sql_node("q", "a"), R"(["n@x"])") + "]";
    auto room = room_v9(interactive_body(config, commits, true));
    const auto before = v9::V9::compile_room(RoomV9(room));
    auto upgraded = v9::V9::upgrade<v10::V10>(std::move(room));
    static_assert(std::is_same_v<decltype(upgraded), v10::data_room::DataScienceDataRoomV10>);
    EXPECT_EQ(zrc::json::to_string(upgraded), interactive_body(config, commits, true));
    const auto after = v10::V10::compile_room(std::move(upgraded));
    EXPECT_EQ(after.data_room, before.data_room);
    EXPECT_EQ(after.commits, before.commits);
    EXPECT_EQ(zrc::json::to_string(v9::V9::upgrade<v10::V10>(room_v9(static_body(config)))), static_body(config));
}

}  // namespace
