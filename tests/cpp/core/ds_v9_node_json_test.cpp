// The JSON form of node model V9: the node and its two unions, and the scripting, environment and
// connector records that belong to this model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ds_shared_json.hpp"
#include "zrc/data_science/v9_shape/shared/node.hpp"

namespace v9 = zrc::data_science::v9_shape::shared;
using ds_shared_test::rewrite;

namespace {

using Case = ds_shared_test::OwnedCase;

constexpr auto* computation = &ds_shared_test::computation_node;

// One record of each computation kind in its written form.
const std::pair<std::string, std::string> kinds[] = {
    {"sql", ds_shared_test::record_sql},
    {"sqlite", ds_shared_test::record_sqlite},
    {"scripting",
     R"({"staticContentSpecificationId":"c","scriptingSpecificationId":"p","scriptingLanguage":{"python":{"customVirtualEnvironmentId":"e"}},"output":"/output","mainScript":{"name":"m.py","content":"x"},"additionalScripts":[{"name":"u.py","content":"y"}],"dependencies":["a"],"enableLogsOnError":false,"enableLogsOnSuccess":true,"minimumContainerMemorySize":0,"extraChunkCacheSizeToAvailableMemoryRatio":0.1})"},
    {"syntheticData", ds_shared_test::record_synthetic_data},
    {"s3Sink", ds_shared_test::record_s3_sink},
    {"match", ds_shared_test::record_match},
    {"post", ds_shared_test::record_post},
    {"preview", ds_shared_test::record_preview},
    {"importConnector",
     R"({"kind":{"snowflake":{"warehouseName":"w","databaseName":"d","schemaName":"s","tableName":"t","stageName":"g"}},"credentialsDependency":"c","specificationId":"s"})"},
    {"exportConnector",
     R"({"kind":{"gcs":{"objectKey":null,"bucket":"b"}},"credentialsDependency":{"user":"c"},"specificationId":"s","dependency":{"name":"q","exportType":{"zipSingleFile":"f"}}})"},
    {"datasetSink",
     R"({"input":{"dependency":"q","datasetName":"d","inputDataType":{"zip":{"files":["a"]}}},"encryptionKeyDependency":{"dependency":"k","isKeyHexEncoded":true},"specificationId":"s","datasetImportId":null})"},
    {"environment",
     R"({"kind":{"python":{"staticContentSpecificationId":"c","scriptingSpecificationId":"p","requirementsTxtContent":"pandas\n","minimumContainerMemorySize":1024}}})"},
};

TEST(NodeV9Json, EveryKindRoundTrips) {
    const std::string leaf = R"({"id":"t","name":"T","kind":{"leaf":{"isRequired":true,"kind":{"raw":{}}}}})";
    EXPECT_EQ(rewrite<v9::NodeV9>(leaf), leaf);
    for (const auto& [tag, record] : kinds) {
        const std::string node = computation(tag, record);
        EXPECT_EQ(rewrite<v9::NodeV9>(node), node) << tag;
    }
}

TEST(NodeV9Json, Forms) {
    const std::string raw_leaf = R"({"id":"t","name":"T","kind":{"leaf":{"isRequired":false,"kind":{"raw":{}}}}})";
    const std::string leaf_kind = R"({"leaf":{"isRequired":false,"kind":{"raw":{}}}})";
    const Case cases[] = {
        // Members in any order; unknown members dropped; the array form.
        {R"({"kind":{"leaf":{"isRequired":false,"kind":{"raw":{}}}},"description":[1,{}],"name":"T","id":"t"})", raw_leaf},
        {R"(["t","T",{"leaf":[false,{"raw":{}}]}])", raw_leaf},
        {R"({"id":"n","name":"N","kind":{"computation":[{"preview":["a",1]}]}})",
         R"({"id":"n","name":"N","kind":{"computation":{"kind":{"preview":{"dependency":"a","quotaBytes":1}}}}})"},
        {R"({"id":"t","kind":{"leaf":{"isRequired":false,"kind":{"raw":{}}}}})", "error: missing field `name`"},
        {R"({"id":"t","id":"u","name":"T"})", "error: duplicate field `id`"},
        {R"(["t","T"])", "error: invalid length 2, expected struct NodeV9 with 3 elements"},
        {R"(["t","T",)" + leaf_kind + R"(,1])", "error: trailing characters"},
        {"5", "error: invalid type: integer `5`, expected struct NodeV9"},
        {R"({"id":"t","name":"T","kind":"leaf"})", "error: invalid type: unit variant, expected newtype variant"},
        {R"({"id":"t","name":"T","kind":{"Leaf":{}}})", "error: unknown variant `Leaf`, expected `leaf` or `computation`"},
        {R"({"id":"t","name":"T","kind":{"leaf":{"isRequired":false,"kind":{"raw":{}}},"computation":{}}})", "error: expected value"},
        {R"({"id":"t","name":"T","kind":{}})", "error: expected value"},
        {R"({"id":"t","name":"T","kind":null})", "error: expected value"},
        {R"({"id":"n","name":"N","kind":{"computation":{}}})", "error: missing field `kind`"},
        {R"({"id":"n","name":"N","kind":{"computation":[]}})",
         "error: invalid length 0, expected struct ComputationNodeV9 with 1 element"},
        {R"({"id":"n","name":"N","kind":{"computation":"x"}})", "error: invalid type: string \"x\", expected struct ComputationNodeV9"},
        {R"({"id":"n","name":"N","kind":{"computation":{"kind":{"python":{}}}}})",
         "error: unknown variant `python`, expected one of `sql`, `sqlite`, `scripting`, `syntheticData`, `s3Sink`, `match`, "
         "`post`, `preview`, `importConnector`, `exportConnector`, `datasetSink`, `environment`"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewrite<v9::NodeV9>(c.input), c.expected) << c.input;
    EXPECT_EQ(rewrite<std::vector<v9::NodeV9>>("[]"), "[]");
    // Errors carry the position at which they arose.
    EXPECT_EQ(ds_shared_test::error_text<v9::NodeV9>("{\"id\":\"t\",\n\"name\":\"T\",\"kind\":{\"Leaf\":{}}}"),
              "unknown variant `Leaf`, expected `leaf` or `computation` at line 2 column 25");
}

TEST(ScriptingComputationNodeV9Json, Forms) {
    const std::string head = R"({"staticContentSpecificationId":"c","scriptingSpecificationId":"p","scriptingLanguage":)";
    const std::string tail = R"(,"output":"o","mainScript":{"name":"m","content":"x"},"additionalScripts":[],"dependencies":[],"enableLogsOnError":false,"enableLogsOnSuccess":false)";
    const std::string python = R"({"python":{"customVirtualEnvironmentId":null}})";
    auto with = [&](const std::string& language, const std::string& extra = "") { return head + language + tail + extra + "}"; };
    const Case cases[] = {
        {with(R"({"r":null})"), with(R"("r")")},
        {with(R"({"python":{}})"), with(python)},
        {with(python, R"(,"minimumContainerMemorySize":null,"x":{"y":[]})"), with(python)},
        {with(python, R"(,"minimumContainerMemorySize":18446744073709551615,"extraChunkCacheSizeToAvailableMemoryRatio":1)"),
         with(python, R"(,"minimumContainerMemorySize":18446744073709551615,"extraChunkCacheSizeToAvailableMemoryRatio":1.0)")},
        {with(python, R"(,"extraChunkCacheSizeToAvailableMemoryRatio":0)"),
         with(python, R"(,"extraChunkCacheSizeToAvailableMemoryRatio":0.0)")},
        {R"(["c","p","r","o",["m","x"],[],[],false,false,null,null])", with(R"("r")")},
        {R"(["c","p","r","o",["m","x"],[],[],false,false,null])",
         "error: invalid length 10, expected struct ScriptingComputationNodeV9 with 11 elements"},
        {with(R"({"r":0})"), "error: invalid type: integer `0`, expected unit"},
        {with(R"("R")"), "error: unknown variant `R`, expected `python` or `r`"},
        {with(R"({"Python":{}})"), "error: unknown variant `Python`, expected `python` or `r`"},
        {with(R"("python")"), "error: invalid type: unit variant, expected newtype variant"},
        {with("null"), "error: expected value"},
        {with(R"({"python":null})"), "error: invalid type: null, expected struct PythonOptions"},
        {with(R"({"python":[]})"), "error: invalid length 0, expected struct PythonOptions with 1 element"},
        {with(R"({"python":{"customVirtualEnvironmentId":"a","customVirtualEnvironmentId":"b"}})"),
         "error: duplicate field `customVirtualEnvironmentId`"},
        {with(python, R"(,"minimumContainerMemorySize":-1)"), "error: invalid value: integer `-1`, expected u64"},
        {with(python, R"(,"minimumContainerMemorySize":1.5)"), "error: invalid type: floating point `1.5`, expected u64"},
        {head + python + R"(,"mainScript":{"name":"m","content":"x"},"additionalScripts":[],"dependencies":[],"enableLogsOnSuccess":false})",
         "error: missing field `output`"},
        {"true", "error: invalid type: boolean `true`, expected struct ScriptingComputationNodeV9"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewrite<v9::ScriptingComputationNodeV9>(c.input), c.expected) << c.input;
}

TEST(EnvironmentComputationNodeJson, Forms) {
    const std::string minimal =
        R"({"kind":{"python":{"staticContentSpecificationId":"s","scriptingSpecificationId":"p","requirementsTxtContent":""}}})";
    const Case cases[] = {
        {minimal, minimal},
        {R"({"kind":{"python":{"requirementsTxtContent":"","scriptingSpecificationId":"p","staticContentSpecificationId":"s","minimumContainerMemorySize":null,"other":1}}})",
         minimal},
        {R"([{"python":["s","p","r",0,1]}])",
         R"({"kind":{"python":{"staticContentSpecificationId":"s","scriptingSpecificationId":"p","requirementsTxtContent":"r","minimumContainerMemorySize":0,"extraChunkCacheSizeToAvailableMemoryRatio":1.0}}})"},
        {R"({"kind":{"python":["s","p","r",0]}})",
         "error: invalid length 4, expected struct PythonEnvironmentComputationNode with 5 elements"},
        {R"({"kind":{"python":{"staticContentSpecificationId":"s"}}})", "error: missing field `scriptingSpecificationId`"},
        {R"({"kind":{"python":"s"}})", "error: invalid type: string \"s\", expected struct PythonEnvironmentComputationNode"},
        {R"({"kind":"python"})", "error: invalid type: unit variant, expected newtype variant"},
        {R"({"kind":{"Python":{}}})", "error: unknown variant `Python`, expected `python`"},
        {R"({"kind":"conda"})", "error: unknown variant `conda`, expected `python`"},
        {R"({"kind":[]})", "error: expected value"},
        {"{}", "error: missing field `kind`"},
        {R"({"kind":{},"kind":{}})", "error: expected value"},
        {"[]", "error: invalid length 0, expected struct EnvironmentComputationNode with 1 element"},
        {"1", "error: invalid type: integer `1`, expected struct EnvironmentComputationNode"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewrite<v9::EnvironmentComputationNode>(c.input), c.expected) << c.input;
}

TEST(ConnectorNodesJson, Import) {
    const std::string azure = R"({"kind":{"azure":[]},"credentialsDependency":"c","specificationId":"s"})";
    const Case cases[] = {
        {azure, azure},
        {R"({"specificationId":"s","x":{"y":1},"credentialsDependency":"c","kind":{"azure":[]}})", azure},
        {R"([{"azure":[]},"c","s"])", azure},
        {R"({"kind":{"gcs":{"bucket":"b"}},"credentialsDependency":"c","specificationId":"s"})",
         R"({"kind":{"gcs":{"objectKey":null,"bucket":"b"}},"credentialsDependency":"c","specificationId":"s"})"},
        {R"({"kind":{"aws":["k","b","r"]},"credentialsDependency":"c","specificationId":"s"})",
         R"({"kind":{"aws":{"objectKey":"k","bucket":"b","region":"r"}},"credentialsDependency":"c","specificationId":"s"})"},
        {R"([{"azure":[]},"c"])", "error: invalid length 2, expected struct ImportConnectorNodeV9 with 3 elements"},
        {"null", "error: invalid type: null, expected struct ImportConnectorNodeV9"},
        {R"({"kind":{"azure":null},"credentialsDependency":"c","specificationId":"s"})",
         "error: invalid type: null, expected tuple variant ImportConnectorKind::Azure"},
        {R"({"kind":{"azure":{}},"credentialsDependency":"c","specificationId":"s"})",
         "error: invalid type: map, expected tuple variant ImportConnectorKind::Azure"},
        {R"({"kind":{"azure":[1]},"credentialsDependency":"c","specificationId":"s"})", "error: trailing characters"},
        {R"({"kind":"azure","credentialsDependency":"c","specificationId":"s"})",
         "error: invalid type: unit variant, expected tuple variant"},
        {R"({"kind":"gcs","credentialsDependency":"c","specificationId":"s"})",
         "error: invalid type: unit variant, expected newtype variant"},
        {R"({"kind":{"s3":{}},"credentialsDependency":"c","specificationId":"s"})",
         "error: unknown variant `s3`, expected one of `aws`, `azure`, `gcs`, `snowflake`"},
        {R"({"kind":{},"credentialsDependency":"c","specificationId":"s"})", "error: expected value"},
        {R"({"kind":[],"credentialsDependency":"c","specificationId":"s"})", "error: expected value"},
        {R"({"kind":{"azure":[]},"credentialsDependency":{"user":"c"},"specificationId":"s"})",
         "error: invalid type: map, expected a string"},
        {R"({"kind":{"snowflake":{"warehouseName":"w","databaseName":"d","schemaName":"s","tableName":"t"}},"credentialsDependency":"c","specificationId":"s"})",
         "error: missing field `stageName`"},
        {R"({"kind":{"snowflake":["w","d"]},"credentialsDependency":"c","specificationId":"s"})",
         "error: invalid length 2, expected struct SnowflakeConfig with 5 elements"},
        {R"({"kind":{"gcs":["k"]},"credentialsDependency":"c","specificationId":"s"})",
         "error: invalid length 1, expected struct GcsConfig with 2 elements"},
        {R"({"kind":{"azure":[]},"credentialsDependency":"c","credentialsDependency":"c"})",
         "error: duplicate field `credentialsDependency`"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewrite<v9::ImportConnectorNodeV9>(c.input), c.expected) << c.input;
}

TEST(ConnectorNodesJson, Export) {
    const std::string rest = R"(,"specificationId":"s","dependency":{"name":"q","exportType":{"raw":[]}}})";
    auto with = [&](const std::string& kind, const std::string& credentials) {
        return R"({"kind":)" + kind + R"(,"credentialsDependency":)" + credentials + rest;
    };
    const std::string azure = R"({"azure":[]})";
    const Case cases[] = {
        {with(azure, R"("virudevDsp")"), with(azure, R"("virudevDsp")")},
        {with(azure, R"({"virudevDsp":null})"), with(azure, R"("virudevDsp")")},
        {with(azure, R"({"user":"c"})"), with(azure, R"({"user":"c"})")},
        {with(azure, R"("c")"), "error: unknown variant `c`, expected `user` or `virudevDsp`"},
        {with(azure, R"("user")"), "error: invalid type: unit variant, expected newtype variant"},
        {with(azure, R"({"virudevDsp":1})"), "error: invalid type: integer `1`, expected unit"},
        {with(azure, "{}"), "error: expected value"},
        {with(azure, "null"), "error: expected value"},
        {with(R"({"azure":{}})", R"("virudevDsp")"), "error: invalid type: map, expected tuple variant ExportConnectorKind::Azure"},
        {with(R"({"snowflake":{}})", R"("virudevDsp")"), "error: unknown variant `snowflake`, expected one of `aws`, `azure`, `gcs`"},
        {R"([{"azure":[]},"virudevDsp","s"])", "error: invalid length 3, expected struct ExportConnectorNodeV9 with 4 elements"},
        {"[]", "error: invalid length 0, expected struct ExportConnectorNodeV9 with 4 elements"},
        {R"("x")", "error: invalid type: string \"x\", expected struct ExportConnectorNodeV9"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewrite<v9::ExportConnectorNodeV9>(c.input), c.expected) << c.input;
}

}  // namespace
