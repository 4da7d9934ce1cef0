// What the versions before v9 change in compiling their nodes, which compile as the V9 nodes their
// upgrades make of them: the validation builder and specifications of table leaves, the match
// script, and the export connector of node model V6. One row per version, v9 for contrast.
#include <gtest/gtest.h>

#include <string>

#include "core/ds_v9_node_support.hpp"
#include "messages/s3_sink/s3_sink.hpp"
#include "zrc/assets.hpp"
#include "zrc/data_science/versions.hpp"

using namespace ds_v9_test;
namespace ds = zrc::data_science;
namespace s3 = kelvo_s3_sink_worker_api::proto::compute_s3_sink;

namespace {

struct VersionCase {
    const v9::NodeCompilerVersion& version;
    std::string key;
    std::string validation_script;  // the asset the table's validation runs (v9: in an environment)
    std::string missing_static;     // a table leaf whose static content specification is not registered
    std::string drop_rows;          // a table leaf that drops invalid rows
    std::string match_script;
};

const std::string before_v9_match = "data_science/v7/match.py";
const std::string missing_driver = "No driver enclave specification found for 'elsewhere' | t_leaf";

const VersionCase versions[] = {
    {ds::v4::V4::node_compiler, "v4", "validation/table_validation/v2/run_validation.py", "ok", "ok", before_v9_match},
    {ds::v5::V5::node_compiler, "v5", "validation/table_validation/v3/run_validation.py", "ok", "ok", before_v9_match},
    {ds::v6::V6::node_compiler, "v6", "validation/table_validation/v3/run_validation.py", "ok", "ok", before_v9_match},
    {ds::v7::V7::node_compiler, "v7", "validation/table_validation/v4/run_validation.py", missing_driver, "ok", before_v9_match},
    {ds::v8::V8::node_compiler, "v8", "validation/table_validation/v6/run_validation.py", missing_driver, "ok", before_v9_match},
    {ds::v9::V9::node_compiler, "v9", "", "ok",
     "Validation for table node within a V9 DAV does not support dropping invalid rows", "data_science/v9/match.py"},
};

const dr::ConfigurationElement& element(const Elements& elements, const std::string& id) {
    for (const auto& e : elements) {
        if (e.id == id) return e;
    }
    throw std::runtime_error("no element " + id);
}

TEST(NodeCompilerBeforeV9, TableLeavesAndMatchNodes) {
    for (const auto& c : versions) {
        Room room;
        room.version = &c.version;
        room.add(table_leaf("u", "U"));
        room.add(table_leaf_with_static("t", "elsewhere"));
        room.add(table_leaf("d", "D", R"(,"dropInvalidRows":true)"));
        room.add(raw_leaf("a", "A"));
        room.add(computation("m", "M", "match",
                             R"({"staticContentSpecificationId":"static","specificationId":"spec","output":"o","dependencies":["a","u"],"config":"{\"query\":{\"==\":[{\"var\":\"a.x\"},{\"var\":\"u.x\"}]}}","enableLogsOnError":false,"enableLogsOnSuccess":false})"));

        if (!c.validation_script.empty()) {
            EXPECT_TRUE(content_of(element(room.compile("u"), "__validation_script")) == zrc::assets::get(c.validation_script))
                << c.key;
        }
        EXPECT_EQ(room.error("t"), c.missing_static) << c.key;
        EXPECT_EQ(room.error("d"), c.drop_rows) << c.key;
        if (c.missing_static == "ok" && c.key != "v9") {
            // Taken as named, the static content specification runs under the Python one's protocol.
            EXPECT_EQ(frame_of(element(room.compile("t"), "t_validation_config")), "t_validation_config elsewhere@5 raw") << c.key;
        }
        EXPECT_TRUE(content_of(element(room.compile("m"), "m_script")) == zrc::assets::get(c.match_script)) << c.key;
    }
}

// An export connector node of model V6, as the upgrade to v9 converts it.
std::string v6_export(const std::string& type, const std::string& bucket = "b", const std::string& exported = "t",
                      const std::string& spec = "spec") {
    auto node = zrc::json::from_str<zrc::data_science::shared::NodeV6>(computation(
        "e", "E", "exportConnector",
        R"({"kind":{"aws":{"bucket":")" + bucket + R"(","region":"eu-1","objectKey":"k"}},"credentialsDependency":"c","specificationId":")" +
            spec + R"(","dependency":{"name":")" + exported + R"(","exportType":)" + type + "}}"));
    return zrc::json::to_string(v9::NodeV9::from_node_v6(std::move(node)));
}

TEST(NodeCompilerBeforeV9, ExportConnectorOfModelV6) {
    const std::string raw = R"({"raw":[]})";
    const std::string all = R"({"zipAllFiles":[]})";
    for (const auto* version : {&ds::v6::V6::node_compiler, &ds::v8::V8::node_compiler, &ds::v9::V9::node_compiler}) {
        const bool v6 = version->export_as_v6;
        Room room;
        room.version = version;
        room.add(raw_leaf("c", "C"));
        room.add(table_leaf("t", "T"));
        // The exported node's ids are listed once; from v9 on, twice for an export of the whole result.
        for (const auto& type : {raw, all}) {
            room.add(v6_export(type));
            const auto e = room.compile("e");
            const Strings once{"c", "t_validation", "t_validation_check"};
            const Strings twice{"c", "t_validation", "t_validation_check", "t_validation", "t_validation_check"};
            EXPECT_EQ(branch_of(e[0]).dependencies, v6 ? once : twice);
            const auto config = config_of<s3::S3SinkWorkerConfiguration>(e[0]);
            EXPECT_EQ(config.endpoint, "https://b.s3.eu-1.amazonaws.com");
            EXPECT_EQ(config.objects.at(0).dependency, "t_validation");
        }
        // Node model V6 looks its enclave specification up before the exported node.
        room.add(v6_export(raw, "b", "nowhere", "nospec"));
        EXPECT_EQ(room.error("e"), v6 ? "No enclave specification found for 'nospec'" : "No node found for 'nowhere'");
        // The bucket becomes the endpoint's host: one that would move it elsewhere is refused.
        room.add(v6_export(raw, "evil.com/x"));
        EXPECT_EQ(room.error("e"),
                  "Export connector node \"e\": the bucket \"evil.com/x\" may hold only ASCII letters, digits, '.', '-' and '_'");
    }
}

}  // namespace
