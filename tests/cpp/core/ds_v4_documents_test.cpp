// The documents of the versions before v9: node model V2 and its conversion to V6, and the room,
// configuration and commit records of v4 to v8, whose member lists and names differ by version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ds_shared_json.hpp"
#include "core/ds_v4_fixtures.hpp"
#include "zrc/data_science/versions.hpp"

namespace ds = zrc::data_science;
namespace v2 = zrc::data_science::shared;
namespace v6 = zrc::data_science::shared;
using ds_shared_test::rewrite;
using namespace ds_old_test;

namespace {

using Case = ds_shared_test::OwnedCase;
constexpr auto* computation = &ds_shared_test::computation_node;

const std::string leaf = R"({"id":"t","name":"T","kind":{"leaf":{"isRequired":true,"kind":{"raw":{}}}}})";
const std::string scripting =
    R"({"staticContentSpecificationId":"c","scriptingSpecificationId":"p","scriptingLanguage":"python","output":"/output","mainScript":{"name":"m.py","content":"x"},"additionalScripts":[],"dependencies":["a"],"enableLogsOnError":false,"enableLogsOnSuccess":true})";

// One record of each kind of node model V2, in tag order.
const std::pair<std::string, std::string> kinds_v2[] = {
    {"sql", ds_shared_test::record_sql},
    {"sqlite", ds_shared_test::record_sqlite},
    {"scripting", scripting},
    {"syntheticData", ds_shared_test::record_synthetic_data},
    {"s3Sink", ds_shared_test::record_s3_sink},
    {"match", ds_shared_test::record_match},
    {"post", ds_shared_test::record_post},
};

const std::string kinds_v2_text = "one of `sql`, `sqlite`, `scripting`, `syntheticData`, `s3Sink`, `match`, `post`";

TEST(NodeV2Json, KindsAndForms) {
    EXPECT_EQ(rewrite<v2::NodeV2>(leaf), leaf);
    for (const auto& [tag, record] : kinds_v2) EXPECT_EQ(rewrite<v2::NodeV2>(computation(tag, record)), computation(tag, record)) << tag;
    const std::string sql = ds_shared_test::record_sql;
    const Case cases[] = {
        {R"(["n","N",{"computation":[{"sql":)" + sql + "}]}]", computation("sql", sql)},
        {R"({"kind":{"leaf":[true,{"raw":{}}]},"x":null,"name":"T","id":"t"})", leaf},
        {R"(["t","T"])", "error: invalid length 2, expected struct NodeV2 with 3 elements"},
        {"null", "error: invalid type: null, expected struct NodeV2"},
        {R"({"id":"t","name":"T","kind":{"sql":{}}})", "error: unknown variant `sql`, expected `leaf` or `computation`"},
        {R"({"id":"t","name":"T","kind":{"Leaf":{}}})", "error: unknown variant `Leaf`, expected `leaf` or `computation`"},
        {R"({"id":"t","name":"T","kind":"leaf"})", "error: invalid type: unit variant, expected newtype variant"},
        {R"({"id":"n","name":"N","kind":{"computation":[]}})",
         "error: invalid length 0, expected struct ComputationNodeV2 with 1 element"},
        {computation("leaf", "{}"), "error: unknown variant `leaf`, expected " + kinds_v2_text},
        // The kinds node model V6 added are not V2's.
        {computation("preview", ds_shared_test::record_preview), "error: unknown variant `preview`, expected " + kinds_v2_text},
        {R"({"id":"n","name":"N","kind":{"computation":{"kind":{"sql":)" + sql + R"(,"post":{}}}}})", "error: expected value"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewrite<v2::NodeV2>(c.input), c.expected) << c.input;
}

TEST(NodeV2ToV6, EveryNodeKeepsItsIdNameAndRecord) {
    auto convert = [](const std::string& text) {
        return zrc::json::to_string(v6::NodeV6::from_node_v2(zrc::json::from_str<v2::NodeV2>(text)));
    };
    EXPECT_EQ(convert(leaf), leaf);
    for (const auto& [tag, record] : kinds_v2) EXPECT_EQ(convert(computation(tag, record)), computation(tag, record)) << tag;
}

// Rooms of v4 and v5 convert their nodes to V9 in one step; it must give what the upgrades through
// V6 give (a Python script gains its empty options, an R one becomes the unit "r").
TEST(NodeV2ToV9, OneStepIsTheUpgradeThroughV6) {
    namespace v9 = zrc::data_science::v9_shape::shared;
    std::vector<std::string> nodes{leaf};
    for (const auto& [tag, record] : kinds_v2) nodes.push_back(computation(tag, record));
    std::string r_script = scripting;
    r_script.replace(r_script.find(R"("python")"), 8, R"("r")");
    nodes.push_back(computation("scripting", r_script));
    for (const auto& text : nodes) {
        const auto direct = v9::NodeV9::from_node_v2(zrc::json::from_str<v2::NodeV2>(text));
        const auto through_v6 = v9::NodeV9::from_node_v6(v6::NodeV6::from_node_v2(zrc::json::from_str<v2::NodeV2>(text)));
        EXPECT_EQ(zrc::json::to_string(direct), zrc::json::to_string(through_v6)) << text;
        EXPECT_TRUE(direct == through_v6) << text;
    }
}

// ---- the records of each version ---------------------------------------------------------------

struct Version {
    std::string key;
    std::string suffix;            // of the record names: "V4"
    std::size_t members;           // of the configuration
    std::string node;              // the node record of its commits
    std::string (*room)(std::string_view);
    std::string (*commit)(std::string_view);
};

template <class V>
Version version(std::size_t members, std::string node) {
    std::string key(V::key);
    return {key, "V" + key.substr(1), members, std::move(node), &rewrite<typename V::Room>, &rewrite<typename V::Commit>};
}

const Version all[] = {
    version<ds::v4::V4>(14, "NodeV2"), version<ds::v5::V5>(15, "NodeV2"), version<ds::v6::V6>(16, "NodeV6"),
    version<ds::v7::V7>(16, "NodeV6"), version<ds::v8::V8>(17, "NodeV6"),
};

// A configuration's JSON as an array of its values.
std::string as_array(std::string json) {
    std::string out = "[";
    std::size_t at = 1;
    int depth = 0;
    bool key = true;
    for (; at + 1 < json.size(); ++at) {
        const char c = json[at];
        if (depth == 0 && key) {  // skip "key":
            at = json.find(':', json.find('"', at + 1) + 1);
            key = false;
            continue;
        }
        if (c == '[' || c == '{') ++depth;
        if (c == ']' || c == '}') --depth;
        if (depth == 0 && c == ',') key = true;
        out += c;
    }
    return out + "]";
}

TEST(ConfigurationsBeforeV9, EachVersionItsMembers) {
    Config config;
    config.participants = R"([{"user":"u@x","permissions":[{"manager":{}}]}])";
    config.nodes = "[" + leaf + "]";
    config.dav_secret = R"("c2VjcmV0")";
    for (const auto& v : all) {
        const std::string written = configuration(v.key, config);
        const std::string room = R"({"static":)" + written + "}";
        const std::string name = "struct DataScienceDataRoomConfiguration" + v.suffix;
        const std::string counted = name + " with " + std::to_string(v.members) + " elements";
        const std::string all_members = config.json();  // every switch of v8
        const std::string values = as_array(written);
        const Case cases[] = {
            {room, room},
            // Switches of later versions are skipped; the array form holds the version's own.
            {R"({"static":)" + all_members + "}", room},
            {R"({"static":)" + values + "}", room},
            {R"({"static":)" + values.substr(0, values.rfind(',')) + "]}",
             v.members == 17 ? room : "error: invalid length " + std::to_string(v.members - 1) + ", expected " + counted},
            {R"({"static":)" + values.substr(0, values.size() - 1) + ",false]}", "error: trailing characters"},
            {R"({"static":[]})", "error: invalid length 0, expected " + counted},
            {R"({"static":"x"})", "error: invalid type: string \"x\", expected " + name},
            {R"({"static":{"id":"r","davSecretIdBase64":null,"davSecretIdBase64":null}})", "error: duplicate field `davSecretIdBase64`"},
            {R"({"static":{"id":"r"}})", "error: missing field `title`"},
        };
        for (const auto& c : cases) EXPECT_EQ(v.room(c.input), c.expected) << v.key << ": " << c.input;

        // The version's last switch is required, except the one v8 added.
        const auto last = written.rfind(",\"");
        const std::string without_last = written.substr(0, last) + "}";
        const std::string last_key = written.substr(last + 2, written.find('"', last + 2) - last - 2);
        EXPECT_EQ(v.room(R"({"static":)" + without_last + "}"), v.members == 17 ? room : "error: missing field `" + last_key + "`")
            << v.key;
        // A missing secret id is written as null.
        Config no_secret = config;
        no_secret.dav_secret = "null";
        const std::string without_secret = configuration(v.key, no_secret);
        const std::string key = R"(,"davSecretIdBase64":null)";
        EXPECT_EQ(v.room(R"({"static":)" + std::string(without_secret).erase(without_secret.find(key), key.size()) + "}"),
                  R"({"static":)" + without_secret + "}")
            << v.key;
    }
}

TEST(RoomsBeforeV9, Json) {
    for (const auto& v : all) {
        const std::string config = configuration(v.key, Config{});
        const std::string commit = ds_room_test::commit("c", "00", ds_room_test::sql_node("q"));
        const std::string interactive =
            R"({"interactive":{"initialConfiguration":)" + config + R"(,"commits":[)" + commit + R"(],"enableAutomergeFeature":true}})";
        const Case cases[] = {
            {interactive, interactive},
            {R"({"interactive":[)" + config + ",[" + commit + "],true]}", interactive},
            {R"({"interactive":{"initialConfiguration":)" + config + R"(,"commits":[],"enableAutomergeFeature":false}})",
             R"({"interactive":{"initialConfiguration":)" + config + R"(,"commits":[],"enableAutomergeFeature":false}})"},
            {R"({"interactive":{"initialConfiguration":)" + config + R"(,"commits":[]}})",
             "error: missing field `enableAutomergeFeature`"},
            {R"({"interactive":5})", "error: invalid type: integer `5`, expected struct InteractiveDataScienceDataRoom" + v.suffix},
            {R"({"interactive":[)" + config + ",[]]}",
             "error: invalid length 2, expected struct InteractiveDataScienceDataRoom" + v.suffix + " with 3 elements"},
            {R"({"interactive":{"commits":[[]]}})",
             "error: invalid length 0, expected struct DataScienceCommit" + v.suffix + " with 5 elements"},
            {R"({"static":)" + config + R"(,"interactive":{}})", "error: expected value"},
            {"{}", "error: expected value"},
            {R"("static")", "error: invalid type: unit variant, expected newtype variant"},
            {R"({"Static":{}})", "error: unknown variant `Static`, expected `static` or `interactive`"},
        };
        for (const auto& c : cases) EXPECT_EQ(v.room(c.input), c.expected) << v.key << ": " << c.input;
    }
}

TEST(CommitsBeforeV9, Json) {
    for (const auto& v : all) {
        const std::string node = ds_room_test::sql_node("q");
        const std::string add = R"({"node":)" + node + R"(,"analysts":["a","a"],"enclaveSpecifications":[]})";
        const std::string written = R"({"id":"c","name":"N","enclaveDataRoomId":"not hex","historyPin":"AB","kind":{"addComputation":)" +
                                    add + "}}";
        const std::string preview = ds_shared_test::computation_node("preview", ds_shared_test::record_preview);
        const std::string add_struct = v.node == "NodeV2" ? "struct AddComputationCommitV2" : "struct AddComputationCommitV6";
        const Case cases[] = {
            {written, written},
            {R"(["c","N","not hex","AB",{"addComputation":[)" + node + R"(,["a","a"],[]]}])", written},
            {R"({"kind":{"addComputation":)" + add + R"(},"analysts":[],"historyPin":"AB","enclaveDataRoomId":"not hex","name":"N","id":"c"})",
             written},
            {R"({"id":"c","id":"c"})", "error: duplicate field `id`"},
            {R"({"id":"c"})", "error: missing field `name`"},
            {R"(["c","N","x","y"])", "error: invalid length 4, expected struct DataScienceCommit" + v.suffix + " with 5 elements"},
            {R"(["c","N","x","y",{"addComputation":[)" + node + ",[],[]]},1]", "error: trailing characters"},
            {R"({"kind":"addComputation"})", "error: invalid type: unit variant, expected newtype variant"},
            {R"({"kind":{"leaf":{}}})", "error: unknown variant `leaf`, expected `addComputation`"},
            {R"({"kind":{"addComputation":[)" + node + "]}})", "error: invalid length 1, expected " + add_struct + " with 3 elements"},
            {R"({"kind":{"addComputation":{"node":null}}})", "error: invalid type: null, expected struct " + v.node},
            {R"({"kind":{"addComputation":{"node":)" + node + R"(,"analysts":null}}})",
             "error: invalid type: null, expected a sequence"},
            // A preview node is one of node model V6's kinds.
            {R"({"id":"c","name":"N","enclaveDataRoomId":"","historyPin":"","kind":{"addComputation":{"node":)" + preview +
                 R"(,"analysts":[],"enclaveSpecifications":[]}}})",
             v.node == "NodeV6" ? R"({"id":"c","name":"N","enclaveDataRoomId":"","historyPin":"","kind":{"addComputation":{"node":)" +
                                      preview + R"(,"analysts":[],"enclaveSpecifications":[]}}})"
                                : "error: unknown variant `preview`, expected " + kinds_v2_text},
        };
        for (const auto& c : cases) EXPECT_EQ(v.commit(c.input), c.expected) << v.key << ": " << c.input;
    }
}

}  // namespace
