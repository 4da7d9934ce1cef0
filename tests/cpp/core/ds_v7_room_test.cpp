// Rooms and commits of the versions before v9 through the front end: compile, verify, the order of
// a participant's rights, where v8's forced Spark validation reaches, the commit compile context,
// and the upgrade steps from v4 up to v9.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ds_v4_fixtures.hpp"
#include "messages/container_worker/container_worker.hpp"
#include "zrc/data_science/commit/commit.hpp"
#include "zrc/data_science/data_room/data_room.hpp"
#include "zrc/error/error.hpp"

namespace dr = kelvo_data_room_api::proto::data_room;
namespace cc = kelvo_container_worker_api::proto::compute_container;
namespace ds = zrc::data_science;
using ds::commit::DataScienceCommit;
using ds::data_room::DataScienceDataRoom;
using ds_room_test::commit;
using ds_room_test::initial_pin;
using ds_room_test::raw_leaf;
using ds_room_test::sql_node;
using ds_room_test::table_leaf;
using namespace ds_old_test;

namespace {

using Strings = std::vector<std::string>;

dr::DataRoom data_room_of(const ds::data_room::DataScienceDataRoomCompileOutput& out) {
    return zrc::wire::decode_length_delimited<dr::DataRoom>(out.data_room);
}

const dr::ConfigurationElement& element(const dr::DataRoom& room, const std::string& id) {
    const auto& elements = room.initial_configuration->elements;
    return *std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return e.id == id; });
}

// A user permission's rights on compute nodes, as "Kind(node)", basic permissions left out.
Strings rights(const dr::ConfigurationElement& element) {
    Strings out;
    for (const auto& p : std::get<dr::UserPermission>(element.element).permissions) {
        if (const auto* x = std::get_if<dr::LeafCrudPermission>(&p.permission)) out.push_back("Crud(" + x->leaf_node_id + ")");
        if (const auto* x = std::get_if<dr::ExecuteComputePermission>(&p.permission)) out.push_back("Exec(" + x->compute_node_id + ")");
        if (const auto* x = std::get_if<dr::RetrieveComputeResultPermission>(&p.permission)) {
            out.push_back("Get(" + x->compute_node_id + ")");
        }
    }
    return out;
}

Config room_config() {
    Config config;
    config.nodes = "[" + table_leaf("t") + "," + sql_node("q", "t") + "," + raw_leaf("r") + "]";
    config.participants = R"([{"user":"o@x","permissions":[{"dataOwner":{"nodeId":"t"}},{"analyst":{"nodeId":"q"}}]}])";
    return config;
}

TEST(RoomsBeforeV9, CompileVerifyAndRights) {
    for (const auto version : versions) {
        const auto out = DataScienceDataRoom::compile(DataScienceDataRoom::from_json(static_room_of(version, room_config())));
        const auto room = data_room_of(out);
        const auto& elements = room.initial_configuration->elements;
        ASSERT_GE(elements.size(), 6u) << version;
        EXPECT_EQ((Strings{elements[0].id, elements[1].id, elements[2].id, elements[3].id}),
                  (Strings{"driver", "python", "static", "t_leaf"}))
            << version;
        EXPECT_EQ(elements[elements.size() - 2].id, "authentication_method") << version;
        EXPECT_TRUE(std::holds_alternative<dr::StaticDataRoomPolicy>(room.governance_protocol->policy)) << version;
        // The validation rights of an owned table come after those of every role.
        EXPECT_EQ(rights(elements.back()),
                  (Strings{"Crud(t_leaf)", "Exec(t_validation)", "Get(t_validation)", "Exec(q)", "Get(q)",
                           "Get(t_validation_check)", "Exec(t_validation_check)", "Get(t_validation_report)",
                           "Exec(t_validation_report)"}))
            << version;
        EXPECT_EQ(DataScienceDataRoom::verify(out.data_room, out.commits, out.high_level).to_json(),
                  std::string(out.high_level.begin(), out.high_level.end()))
            << version;
    }
    // From v9 on, right after the table's own.
    ds_room_test::Config v9 = room_config();
    const auto out = DataScienceDataRoom::compile(DataScienceDataRoom::from_json(ds_room_test::static_room("v9", v9)));
    const auto room = data_room_of(out);
    EXPECT_EQ(rights(room.initial_configuration->elements.back()),
              (Strings{"Crud(t_leaf)", "Exec(t_validation)", "Get(t_validation)", "Get(t_validation_check)",
                       "Exec(t_validation_check)", "Get(t_validation_report)", "Exec(t_validation_report)", "Exec(q)", "Get(q)"}));
}

TEST(RoomsBeforeV9, CarriedSwitchesChangeNothing) {
    for (const auto version : {"v6", "v7", "v8"}) {
        Config airlock = room_config();
        airlock.airlock = true;
        const auto with = DataScienceDataRoom::compile(DataScienceDataRoom::from_json(static_room_of(version, airlock)));
        const auto without = DataScienceDataRoom::compile(DataScienceDataRoom::from_json(static_room_of(version, room_config())));
        EXPECT_EQ(with.data_room, without.data_room) << version;
    }
}

bool forces_spark(const dr::ConfigurationElement& validation) {
    const auto& branch = std::get<dr::ComputeNodeBranch>(std::get<dr::ComputeNode>(validation.element).node);
    const auto config = zrc::wire::decode_length_delimited<cc::ContainerWorkerConfiguration>(branch.config);
    const auto& command = std::get<cc::StaticImage>(config.configuration).command;
    return std::find(command.begin(), command.end(), "--force-spark") != command.end();
}

TEST(RoomsBeforeV9, ForcedSparkValidationReachesTheRoomsTablesOnly) {
    Config config = room_config();
    config.force_spark = true;
    const auto v8 = DataScienceDataRoom::compile(DataScienceDataRoom::from_json(
        interactive_room_of("v8", config, "[" + commit("c", initial_pin(), table_leaf("u")) + "]")));
    EXPECT_TRUE(forces_spark(element(data_room_of(v8), "t_validation")));
    // A table a commit adds is validated without.
    const auto added = zrc::wire::decode_length_delimited<dr::ConfigurationCommit>(v8.commits.at(0));
    for (const auto& m : added.modifications) {
        const auto& e = *std::get<dr::AddModification>(m.modification).element;
        if (e.id == "u_validation") {
            EXPECT_FALSE(forces_spark(e));
        }
    }
    // v7 has no such switch: its builder takes none.
    const auto v7 = DataScienceDataRoom::compile(DataScienceDataRoom::from_json(static_room_of("v7", config)));
    EXPECT_FALSE(forces_spark(element(data_room_of(v7), "t_validation")));
}

TEST(CommitsBeforeV9, CompileAgainstTheRoomsContext) {
    Config config;
    config.nodes = "[" + raw_leaf("a") + "]";
    config.participants = R"([{"user":"n@x","permissions":[]}])";
    for (const auto version : versions) {
        const std::string c1 = commit("c1", initial_pin(), sql_node("q", "a"), R"(["n@x"])");
        const std::string c2 = commit("c2", initial_pin(), sql_node("s", "a"), R"(["m@x"])");
        const auto room = DataScienceDataRoom::compile(DataScienceDataRoom::from_json(interactive_room_of(version, config)));
        const auto whole =
            DataScienceDataRoom::compile(DataScienceDataRoom::from_json(interactive_room_of(version, config, "[" + c1 + "," + c2 + "]")));
        auto context = room.commit_context;
        std::vector<zrc::wire::Bytes> compiled;
        for (const auto& c : {c1, c2}) {
            const auto doc = DataScienceCommit::from_json(R"({")" + std::string(version) + R"(":)" + c + "}");
            auto out = DataScienceCommit::compile(doc, context);
            EXPECT_EQ(DataScienceCommit::verify(out.commit, out.high_level, context).to_json(), doc.to_json()) << version;
            compiled.push_back(std::move(out.commit));
            context = std::move(out.commit_context);
        }
        // The same commits inside the room compile alike; the second, made on the first's state
        // of the room, is merged in.
        EXPECT_EQ(compiled, whole.commits) << version;
        const auto second = zrc::wire::decode_length_delimited<dr::ConfigurationCommit>(compiled[1]);
        EXPECT_EQ(second.modifications.size(), 2u) << version;

        // A context serves its own version only.
        const std::string other = version == std::string_view("v4") ? "v5" : "v4";
        try {
            DataScienceCommit::compile(DataScienceCommit::from_json(R"({")" + other + R"(":)" + c1 + "}"), room.commit_context);
            ADD_FAILURE() << version;
        } catch (const zrc::error::CompileError& e) {
            EXPECT_EQ(e.text(), "Incompatible compile context") << version;
        }
    }
}

// ---- upgrades ----------------------------------------------------------------------------------

// The versioned room of TEXT upgraded by its version's step alone, written.
template <class V>
std::string upgraded(const std::string& room) {
    using Next = zrc::versioned::After<ds::Versions, V>;
    return zrc::json::to_string(V::template upgrade<Next>(zrc::json::from_str<typename V::Room>(room)));
}

// The room of VERSION as a versioned document's value.
std::string body(const std::string& versioned) { return versioned.substr(versioned.find(':') + 1, versioned.size() - versioned.find(':') - 2); }

std::string with_switch(std::string room, const std::string& key, bool from, bool to) {
    const std::string a = "\"" + key + "\":" + (from ? "true" : "false");
    return room.replace(room.find(a), a.size(), "\"" + key + "\":" + (to ? "true" : "false"));
}

TEST(UpgradesBeforeV9, StepByStep) {
    Config config = room_config();
    const std::string commits = "[" + commit("c", "0A", sql_node("s", "t"), R"(["n@x"])") + "]";
    // v4 to v5: the new switch is false.
    EXPECT_EQ(upgraded<ds::v4::V4>(body(interactive_room_of("v4", config, commits, true))),
              body(interactive_room_of("v5", config, commits, true)));
    // v5 to v6: a set switch of v5 is cleared; v6's own is false.
    const std::string v5 = with_switch(body(static_room_of("v5", config)), "enableAllowEmptyFilesInValidation", false, true);
    EXPECT_EQ(upgraded<ds::v5::V5>(v5), body(static_room_of("v6", config)));
    // v6 to v7 keeps everything, v7 to v8 adds forced Spark validation, off.
    config.airlock = true;
    EXPECT_EQ(upgraded<ds::v6::V6>(body(static_room_of("v6", config))), body(static_room_of("v7", config)));
    EXPECT_EQ(upgraded<ds::v7::V7>(body(interactive_room_of("v7", config, commits))), body(interactive_room_of("v8", config, commits)));
    // v8 to v9 clears it.
    Config forced = config;
    forced.force_spark = true;
    EXPECT_EQ(upgraded<ds::v8::V8>(body(interactive_room_of("v8", forced, commits))),
              body(ds_room_test::interactive_room("v9", config, commits)));
}

// The key of the newest version built.
std::string newest_version() {
    return std::string(DataScienceDataRoom::upgrade_to_latest(DataScienceDataRoom::from_json(static_room_of("v8", Config{}))).key());
}

TEST(UpgradesBeforeV9, NodesConvertOnTheWay) {
    const std::string python = R"({"staticContentSpecificationId":"static","scriptingSpecificationId":"python","scriptingLanguage":"python","output":"o","mainScript":{"name":"m.py","content":"x"},"additionalScripts":[],"dependencies":["t"],"enableLogsOnError":false,"enableLogsOnSuccess":false})";
    const auto node = [](const std::string& id, const std::string& tag, const std::string& record) {
        return R"({"id":")" + id + R"(","name":")" + id + R"(","kind":{"computation":{"kind":{")" + tag + R"(":)" + record + "}}}}";
    };
    Config v4 = room_config();
    v4.nodes = "[" + table_leaf("t") + "," + node("p", "scripting", python) + "]";
    const std::string v4_commits = "[" + commit("c", "0A", node("p2", "scripting", python)) + "]";
    const auto latest = DataScienceDataRoom::upgrade_to_latest(DataScienceDataRoom::from_json(interactive_room_of("v4", v4, v4_commits)));
    // A Python script runs in no custom environment.
    std::string v9_python = python;
    const std::string language = R"("scriptingLanguage":"python")";
    v9_python.replace(v9_python.find(language), language.size(),
                      R"("scriptingLanguage":{"python":{"customVirtualEnvironmentId":null}})");
    Config newest = v4;
    newest.nodes = "[" + table_leaf("t") + "," + node("p", "scripting", v9_python) + "]";
    const std::string newest_commits = "[" + commit("c", "0A", node("p2", "scripting", v9_python)) + "]";
    EXPECT_EQ(latest.to_json(), ds_room_test::interactive_room(newest_version(), newest, newest_commits));
    // An export's credentials node becomes a user's.
    const std::string exported = R"({"kind":{"aws":{"objectKey":null,"bucket":"b","region":"r"}},"credentialsDependency":"t","specificationId":"driver","dependency":{"name":"t","exportType":{"raw":[]}}})";
    Config v8 = room_config();
    v8.nodes = "[" + node("e", "exportConnector", exported) + "]";
    std::string v9_export = exported;
    v9_export.replace(v9_export.find(R"("t","specificationId")"), 3, R"({"user":"t"})");
    Config v9 = v8;
    v9.nodes = "[" + node("e", "exportConnector", v9_export) + "]";
    EXPECT_EQ(upgraded<ds::v8::V8>(body(static_room_of("v8", v8))), body(ds_room_test::static_room("v9", v9)));
}

}  // namespace
