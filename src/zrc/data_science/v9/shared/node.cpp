#include "zrc/data_science/v9/shared/node.hpp"

#include <type_traits>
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

namespace {

// The connector kinds are one-key unions like the others, except that the refusal of a wrong
// Azure content names the member by its type name ("tuple variant ImportConnectorKind::Azure"),
// which differs from its key "azure".
constexpr std::string_view connector_names[] = {"aws", "azure", "gcs", "snowflake"};

template <class Kind, std::size_t... I>
void read_connector_kind(json::Source& source, Kind& kind, std::string_view owner, std::index_sequence<I...>) {
    source.read_enum(json::EnumInfo{owner, connector_names, sizeof...(I)}, [&](std::size_t index, json::VariantAccess& access) {
        auto member = [&](auto constant) {
            constexpr std::size_t M = decltype(constant)::value;
            if (M != index) return;
            auto& content = kind.template emplace<M>();
            if constexpr (std::is_same_v<std::decay_t<decltype(content)>, connector::Azure>) {
                json::read_tuple(access, json::RecordInfo{"tuple variant ", owner, "Azure", nullptr, 0},
                                 [](std::size_t, json::Source&) {});
            } else {
                json_read(access.newtype(), content);
            }
        };
        (member(std::integral_constant<std::size_t, I>{}), ...);
    });
}

template <class Kind>
void write_connector_kind(json::Writer& writer, const Kind& kind) {
    writer.begin_object();
    writer.key(connector_names[kind.index()]);
    std::visit(
        [&writer](const auto& content) {
            if constexpr (std::is_same_v<std::decay_t<decltype(content)>, connector::Azure>) {
                writer.begin_array();
                writer.end_array();
            } else {
                json_write(writer, content);
            }
        },
        kind);
    writer.end_object();
}

}  // namespace

void json_read(json::Source& source, ImportConnectorKind& value) {
    read_connector_kind(source, value, "ImportConnectorKind", std::make_index_sequence<4>{});
}
void json_write(json::Writer& writer, const ImportConnectorKind& value) { write_connector_kind(writer, value); }

void json_read(json::Source& source, ExportConnectorKind& value) {
    read_connector_kind(source, value, "ExportConnectorKind", std::make_index_sequence<3>{});
}
void json_write(json::Writer& writer, const ExportConnectorKind& value) { write_connector_kind(writer, value); }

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
