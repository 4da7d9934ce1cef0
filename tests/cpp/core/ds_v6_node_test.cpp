// Node model V6: the JSON form of the node, its two unions and the connector records, and how a
// V6 node becomes a V9 node.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/ds_shared_json.hpp"
#include "zrc/data_science/shared/node_v6.hpp"
#include "zrc/data_science/v9_shape/shared/node.hpp"

namespace v6 = zrc::data_science::shared;
namespace v9 = zrc::data_science::v9_shape::shared;
using ds_shared_test::rewrite;

namespace {

using Case = ds_shared_test::OwnedCase;

constexpr auto* computation = &ds_shared_test::computation_node;

const std::string leaf = R"({"id":"t","name":"T","kind":{"leaf":{"isRequired":true,"kind":{"raw":{}}}}})";
const std::string aws = R"({"aws":{"objectKey":"k","bucket":"b","region":"r"}})";
const std::string import_record = R"({"kind":)" + aws + R"(,"credentialsDependency":"c","specificationId":"s"})";
const std::string export_record = R"({"kind":)" + aws +
                                  R"(,"credentialsDependency":"c","specificationId":"s","dependency":{"name":"q","exportType":{"zipSingleFile":"f"}}})";
std::string scripting(const std::string& language) {
    return R"({"staticContentSpecificationId":"c","scriptingSpecificationId":"p","scriptingLanguage":)" + language +
           R"(,"output":"/output","mainScript":{"name":"m.py","content":"x"},"additionalScripts":[{"name":"u.py","content":"y"}],"dependencies":["a","b"],"enableLogsOnError":false,"enableLogsOnSuccess":true,"minimumContainerMemorySize":7})";
}

// One record of each computation kind in its written form, in tag order.
const std::pair<std::string, std::string> kinds[] = {
    {"sql", ds_shared_test::record_sql},
    {"sqlite", ds_shared_test::record_sqlite},
    {"scripting", scripting(R"("python")")},
    {"syntheticData", ds_shared_test::record_synthetic_data},
    {"s3Sink", ds_shared_test::record_s3_sink},
    {"match", ds_shared_test::record_match},
    {"post", ds_shared_test::record_post},
    {"preview", ds_shared_test::record_preview},
    {"importConnector", import_record},
    {"exportConnector", export_record},
    {"datasetSink",
     R"({"input":{"dependency":"q","datasetName":"d","inputDataType":{"raw":[]}},"encryptionKeyDependency":{"dependency":"k","isKeyHexEncoded":true},"specificationId":"s","datasetImportId":"i"})"},
};

TEST(NodeV6Json, EveryKindRoundTrips) {
    EXPECT_EQ(rewrite<v6::NodeV6>(leaf), leaf);
    for (const auto& [tag, record] : kinds) {
        const std::string node = computation(tag, record);
        EXPECT_EQ(rewrite<v6::NodeV6>(node), node) << tag;
    }
    EXPECT_EQ(rewrite<std::vector<v6::NodeV6>>("[]"), "[]");
    EXPECT_EQ(rewrite<std::vector<v6::NodeV6>>("[" + leaf + "," + leaf + "]"), "[" + leaf + "," + leaf + "]");
}

TEST(NodeV6Json, Forms) {
    const std::string raw_leaf = R"({"id":"t","name":"T","kind":{"leaf":{"isRequired":false,"kind":{"raw":{}}}}})";
    const std::string leaf_kind = R"({"leaf":{"isRequired":false,"kind":{"raw":{}}}})";
    const std::string sql = R"({"specificationId":"s","statement":"q","dependencies":[]})";
    const Case cases[] = {
        // Members in any order; unknown members dropped; the array forms.
        {R"({"kind":)" + leaf_kind + R"(,"description":[1,{}],"name":"T","id":"t"})", raw_leaf},
        {R"(["t","T",{"leaf":[false,{"raw":{}}]}])", raw_leaf},
        {R"({"id":"n","name":"N","kind":{"computation":[{"preview":["a",1]}]}})",
         R"({"id":"n","name":"N","kind":{"computation":{"kind":{"preview":{"dependency":"a","quotaBytes":1}}}}})"},
        // The node record.
        {R"({"ID":"t","name":"T","kind":)" + leaf_kind + "}", "error: missing field `id`"},
        {R"({"id":"t"})", "error: missing field `name`"},
        {R"({"id":"t","id":"t","name":"T"})", "error: duplicate field `id`"},
        {R"(["t","T"])", "error: invalid length 2, expected struct NodeV6 with 3 elements"},
        {R"(["t","T",)" + leaf_kind + R"(,1])", "error: trailing characters"},
        {R"(["t","T",)" + leaf_kind + ",]", "error: trailing comma"},
        {"5", "error: invalid type: integer `5`, expected struct NodeV6"},
        {R"({"id":1,"name":"T","kind":)" + leaf_kind + "}", "error: invalid type: integer `1`, expected a string"},
        // The node kind.
        {R"({"id":"t","name":"T","kind":"leaf"})", "error: invalid type: unit variant, expected newtype variant"},
        {R"({"id":"t","name":"T","kind":{"sql":{}}})", "error: unknown variant `sql`, expected `leaf` or `computation`"},
        {R"({"id":"t","name":"T","kind":{"leaf":{"isRequired":false,"kind":{"raw":{}}},"computation":{}}})", "error: expected value"},
        {R"({"id":"t","name":"T","kind":{}})", "error: expected value"},
        {R"({"id":"t","name":"T","kind":null})", "error: expected value"},
        {R"({"id":"t","name":"T","kind":{1:{}}})", "error: invalid type: integer `1`, expected variant identifier"},
        // The computation node and its kind.
        {R"({"id":"n","name":"N","kind":{"computation":{}}})", "error: missing field `kind`"},
        {R"({"id":"n","name":"N","kind":{"computation":[]}})",
         "error: invalid length 0, expected struct ComputationNodeV6 with 1 element"},
        {R"({"id":"n","name":"N","kind":{"computation":"x"}})", "error: invalid type: string \"x\", expected struct ComputationNodeV6"},
        {R"({"id":"n","name":"N","kind":{"computation":{"kind":"sql"}}})",
         "error: invalid type: unit variant, expected newtype variant"},
        {R"({"id":"n","name":"N","kind":{"computation":{"kind":"SQL"}}})",
         "error: unknown variant `SQL`, expected one of `sql`, `sqlite`, `scripting`, `syntheticData`, `s3Sink`, `match`, "
         "`post`, `preview`, `importConnector`, `exportConnector`, `datasetSink`"},
        {computation("environment", "{}"),
         "error: unknown variant `environment`, expected one of `sql`, `sqlite`, `scripting`, `syntheticData`, `s3Sink`, "
         "`match`, `post`, `preview`, `importConnector`, `exportConnector`, `datasetSink`"},
        {R"({"id":"n","name":"N","kind":{"computation":{"kind":{"sql":)" + sql + R"(,"sqlite":{}}}}})", "error: expected value"},
        {R"({"id":"n","name":"N","kind":{"computation":{"kind":{}}}})", "error: expected value"},
        {R"({"id":"n","name":"N","kind":{"computation":{"kind":{"sql")", "error: EOF while parsing an object"},
        {R"({"id":"n","name":"N","kind":{"computation":{"kind":{"sql" 1}}}})", "error: expected `:`"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewrite<v6::NodeV6>(c.input), c.expected) << c.input;
    // Errors carry the position at which they arose.
    EXPECT_EQ(ds_shared_test::error_text<v6::NodeV6>("{\"id\":\"t\",\n\"name\":\"T\",\"kind\":{\"Leaf\":{}}}"),
              "unknown variant `Leaf`, expected `leaf` or `computation` at line 2 column 25");
}

TEST(NodeV6Json, Connectors) {
    const std::string plain_aws = R"({"aws":{"objectKey":null,"bucket":"b","region":"r"}})";
    const std::string dependency = R"({"name":"q","exportType":{"raw":[]}})";
    const std::string exported = R"({"kind":)" + plain_aws + R"(,"credentialsDependency":"c","specificationId":"s","dependency":)" +
                                 dependency + "}";
    const Case imports[] = {
        {import_record, import_record},
        {R"({"specificationId":"s","x":{"y":[1]},"credentialsDependency":"c","kind":{"aws":{"bucket":"b","region":"r"}}})",
         R"({"kind":)" + plain_aws + R"(,"credentialsDependency":"c","specificationId":"s"})"},
        {R"([{"aws":["k","b","r"]},"c","s"])", import_record},
        {R"([{"aws":["k","b","r"]},"c"])", "error: invalid length 2, expected struct ImportConnectorNode with 3 elements"},
        {"null", "error: invalid type: null, expected struct ImportConnectorNode"},
        {R"({"kind":"aws","credentialsDependency":"c","specificationId":"s"})",
         "error: invalid type: unit variant, expected newtype variant"},
        {R"({"kind":{"gcs":{"bucket":"b"}},"credentialsDependency":"c","specificationId":"s"})",
         "error: unknown variant `gcs`, expected `aws`"},
        {R"({"kind":{"azure":[]},"credentialsDependency":"c","specificationId":"s"})",
         "error: unknown variant `azure`, expected `aws`"},
        {R"({"kind":{"aws":["k","b","r"],"aws":["k","b","r"]},"credentialsDependency":"c","specificationId":"s"})",
         "error: expected value"},
        {R"({"kind":{"aws":["k","b","r"]},"credentialsDependency":{"user":"c"},"specificationId":"s"})",
         "error: invalid type: map, expected a string"},
        {R"({"kind":{"aws":["k","b","r"]},"credentialsDependency":"c"})", "error: missing field `specificationId`"},
    };
    for (const auto& c : imports) EXPECT_EQ(rewrite<v6::ImportConnectorNode>(c.input), c.expected) << c.input;
    const Case exports[] = {
        {export_record, export_record},
        {R"([{"aws":[null,"b","r"]},"c","s",["q",{"raw":[]}]])", exported},
        {R"([{"aws":[null,"b","r"]},"c","s"])", "error: invalid length 3, expected struct ExportConnectorNode with 4 elements"},
        {R"({"kind":{"aws":[null,"b","r"]},"credentialsDependency":"c","specificationId":"s"})",
         "error: missing field `dependency`"},
        {R"({"kind":{"aws":[null,"b","r"]},"credentialsDependency":{"user":"c"},"specificationId":"s","dependency":)" +
             dependency + "}",
         "error: invalid type: map, expected a string"},
        {R"({"kind":{"s3":{}},"credentialsDependency":"c","specificationId":"s","dependency":)" + dependency + "}",
         "error: unknown variant `s3`, expected `aws`"},
        {R"({"kind":{"aws":[null,"b","r"]},"kind":{"aws":[null,"b","r"]}})", "error: duplicate field `kind`"},
        {"[]", "error: invalid length 0, expected struct ExportConnectorNode with 4 elements"},
        {"true", "error: invalid type: boolean `true`, expected struct ExportConnectorNode"},
    };
    for (const auto& c : exports) EXPECT_EQ(rewrite<v6::ExportConnectorNode>(c.input), c.expected) << c.input;
}

// ---- conversion to node model V9 ---------------------------------------------------------------

// The V9 node that the V6 node of TEXT converts to, written.
std::string converted(const std::string& text) {
    return zrc::json::to_string(v9::NodeV9::from_node_v6(zrc::json::from_str<v6::NodeV6>(text)));
}

TEST(NodeV6ToV9, KindsThatShareTheirRecordKeepIt) {
    EXPECT_EQ(converted(leaf), leaf);
    for (const auto& [tag, record] : kinds) {
        if (tag == "scripting" || tag == "importConnector" || tag == "exportConnector") continue;
        EXPECT_EQ(converted(computation(tag, record)), computation(tag, record)) << tag;
    }
    // A post node is still a post node; only the node compiler refuses it.
    const auto post = v9::NodeV9::from_node_v6(zrc::json::from_str<v6::NodeV6>(computation("post", kinds[6].second)));
    EXPECT_NE(v9::computation_of<v9::ComputationNodeKindV9::Post>(post), nullptr);
}

TEST(NodeV6ToV9, ScriptingLanguage) {
    EXPECT_EQ(converted(computation("scripting", scripting(R"("r")"))), computation("scripting", scripting(R"("r")")));
    EXPECT_EQ(converted(computation("scripting", scripting(R"("python")"))),
              computation("scripting", scripting(R"({"python":{"customVirtualEnvironmentId":null}})")));
}

TEST(NodeV6ToV9, Connectors) {
    // An import keeps its credentials node id as a plain text; an export names it as a user's.
    EXPECT_EQ(converted(computation("importConnector", import_record)), computation("importConnector", import_record));
    EXPECT_EQ(converted(computation("exportConnector", export_record)),
              computation("exportConnector",
                          R"({"kind":)" + aws +
                              R"(,"credentialsDependency":{"user":"c"},"specificationId":"s","dependency":{"name":"q","exportType":{"zipSingleFile":"f"}}})"));
}

TEST(NodeV6ToV9, ListKeepsItsOrder) {
    auto nodes = zrc::json::from_str<std::vector<v6::NodeV6>>("[" + computation("post", kinds[6].second) + "," + leaf + "," +
                                                              computation("sql", kinds[0].second) + "]");
    std::vector<v9::NodeV9> result;
    for (auto& node : nodes) result.push_back(v9::NodeV9::from_node_v6(std::move(node)));
    EXPECT_EQ(zrc::json::to_string(result),
              "[" + computation("post", kinds[6].second) + "," + leaf + "," + computation("sql", kinds[0].second) + "]");
}

}  // namespace
