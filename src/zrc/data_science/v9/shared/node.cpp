#include "zrc/data_science/v9/shared/node.hpp"

#include <utility>

#include "json/schema.hpp"

namespace zrc::data_science::v9::shared {

// ---- scripting ---------------------------------------------------------------------------------

ZRC_JSON_DEFINE(PythonOptions,
                json::record("PythonOptions", json::field("customVirtualEnvironmentId", &PythonOptions::customVirtualEnvironmentId)));

ZRC_JSON_DEFINE(ScriptingLanguageV9, json::one_key_union("ScriptingLanguageV9", json::newtype("python"), json::unit("r")));

using Scripting = ScriptingComputationNodeV9;
ZRC_JSON_DEFINE(Scripting,
                json::record("ScriptingComputationNodeV9",
                             json::field("staticContentSpecificationId", &Scripting::staticContentSpecificationId),
                             json::field("scriptingSpecificationId", &Scripting::scriptingSpecificationId),
                             json::field("scriptingLanguage", &Scripting::scriptingLanguage),
                             json::field("output", &Scripting::output),
                             json::field("mainScript", &Scripting::mainScript),
                             json::field("additionalScripts", &Scripting::additionalScripts),
                             json::field("dependencies", &Scripting::dependencies),
                             json::field("enableLogsOnError", &Scripting::enableLogsOnError),
                             json::field("enableLogsOnSuccess", &Scripting::enableLogsOnSuccess),
                             json::field("minimumContainerMemorySize", &Scripting::minimumContainerMemorySize, json::skip_none),
                             json::field("extraChunkCacheSizeToAvailableMemoryRatio",
                                         &Scripting::extraChunkCacheSizeToAvailableMemoryRatio, json::skip_none)));

// ---- environment -------------------------------------------------------------------------------

using PythonEnvironment = PythonEnvironmentComputationNode;
ZRC_JSON_DEFINE(PythonEnvironment,
                json::record("PythonEnvironmentComputationNode",
                             json::field("staticContentSpecificationId", &PythonEnvironment::staticContentSpecificationId),
                             json::field("scriptingSpecificationId", &PythonEnvironment::scriptingSpecificationId),
                             json::field("requirementsTxtContent", &PythonEnvironment::requirementsTxtContent),
                             json::field("minimumContainerMemorySize", &PythonEnvironment::minimumContainerMemorySize,
                                         json::skip_none),
                             json::field("extraChunkCacheSizeToAvailableMemoryRatio",
                                         &PythonEnvironment::extraChunkCacheSizeToAvailableMemoryRatio, json::skip_none)));

ZRC_JSON_DEFINE(EnvironmentComputationNodeKind,
                json::one_key_union("EnvironmentComputationNodeKind", json::newtype("python")));

ZRC_JSON_DEFINE(EnvironmentComputationNode,
                json::record("EnvironmentComputationNode", json::field("kind", &EnvironmentComputationNode::kind)));

// ---- connectors --------------------------------------------------------------------------------

ZRC_JSON_DEFINE(GcsConfig, json::record("GcsConfig", json::field("objectKey", &GcsConfig::objectKey),
                                        json::field("bucket", &GcsConfig::bucket)));

ZRC_JSON_DEFINE(SnowflakeConfig, json::record("SnowflakeConfig", json::field("warehouseName", &SnowflakeConfig::warehouseName),
                                              json::field("databaseName", &SnowflakeConfig::databaseName),
                                              json::field("schemaName", &SnowflakeConfig::schemaName),
                                              json::field("tableName", &SnowflakeConfig::tableName),
                                              json::field("stageName", &SnowflakeConfig::stageName)));

// Azure's content is an empty array ({"azure": []}); errors about it name the type, Azure.
ZRC_JSON_DEFINE(ImportConnectorKind,
                json::one_key_union("ImportConnectorKind", json::newtype("aws"), json::tuple_variant("azure").named("Azure"),
                                    json::newtype("gcs"), json::newtype("snowflake")));

ZRC_JSON_DEFINE(ExportConnectorKind,
                json::one_key_union("ExportConnectorKind", json::newtype("aws"), json::tuple_variant("azure").named("Azure"),
                                    json::newtype("gcs")));

ZRC_JSON_DEFINE(CredentialsDependencyV9,
                json::one_key_union("CredentialsDependencyV9", json::newtype("user"), json::unit("virudevDsp")));

ZRC_JSON_DEFINE(ImportConnectorNodeV9,
                json::record("ImportConnectorNodeV9", json::field("kind", &ImportConnectorNodeV9::kind),
                             json::field("credentialsDependency", &ImportConnectorNodeV9::credentialsDependency),
                             json::field("specificationId", &ImportConnectorNodeV9::specificationId)));

ZRC_JSON_DEFINE(ExportConnectorNodeV9,
                json::record("ExportConnectorNodeV9", json::field("kind", &ExportConnectorNodeV9::kind),
                             json::field("credentialsDependency", &ExportConnectorNodeV9::credentialsDependency),
                             json::field("specificationId", &ExportConnectorNodeV9::specificationId),
                             json::field("dependency", &ExportConnectorNodeV9::dependency)));

// ---- the node ----------------------------------------------------------------------------------

ZRC_JSON_DEFINE(ComputationNodeKindV9,
                json::one_key_union("ComputationNodeKindV9", json::newtype("sql"), json::newtype("sqlite"),
                                    json::newtype("scripting"), json::newtype("syntheticData"), json::newtype("s3Sink"),
                                    json::newtype("match"), json::newtype("post"), json::newtype("preview"),
                                    json::newtype("importConnector"), json::newtype("exportConnector"),
                                    json::newtype("datasetSink"), json::newtype("environment")));

ZRC_JSON_DEFINE(ComputationNodeV9, json::record("ComputationNodeV9", json::field("kind", &ComputationNodeV9::kind)));

ZRC_JSON_DEFINE(NodeKindV9, json::one_key_union("NodeKindV9", json::newtype("leaf"), json::newtype("computation")));

ZRC_JSON_DEFINE(NodeV9, json::record("NodeV9", json::field("id", &NodeV9::id), json::field("name", &NodeV9::name),
                                     json::field("kind", &NodeV9::kind)));

// ---- the node table ----------------------------------------------------------------------------

void add_to_node_table(NodeTable& table, NodeV9 node) {
    std::string id = node.id;
    table.insert_or_assign(std::move(id), std::make_shared<const NodeV9>(std::move(node)));
}

NodeTable make_node_table(const std::vector<NodeV9>& nodes) {
    NodeTable table;
    table.reserve(nodes.size());
    for (const auto& node : nodes) add_to_node_table(table, node);
    return table;
}

const NodeV9* find_node(const NodeTable& table, std::string_view id) {
    const auto it = table.find(id);
    return it == table.end() ? nullptr : it->second.get();
}

}  // namespace zrc::data_science::v9::shared
