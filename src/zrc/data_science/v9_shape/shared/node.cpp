#include "zrc/data_science/v9_shape/shared/node.hpp"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <variant>

#include "json/schema.hpp"
#include "text/equal.hpp"
#include "zrc/data_science/shared/node_v2.hpp"
#include "zrc/data_science/shared/node_v6.hpp"
#include "zrc/data_science/shared/scripting_node_schema.hpp"

namespace zrc::data_science::v9_shape::shared {

// ---- scripting ---------------------------------------------------------------------------------

ZRC_JSON_DEFINE(PythonOptions,
                json::record("PythonOptions", json::field("customVirtualEnvironmentId", &PythonOptions::customVirtualEnvironmentId)));

ZRC_JSON_DEFINE(ScriptingLanguageV9, json::one_key_union("ScriptingLanguageV9", json::newtype("python"), json::unit("r")));

ZRC_JSON_DEFINE(ScriptingComputationNodeV9,
                data_science::shared::scripting_record<ScriptingComputationNodeV9>("ScriptingComputationNodeV9"));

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

void json_read(json::Source& source, std::vector<NodeV9>& nodes) {
    thread_local std::size_t last = 0;
    nodes.clear();
    nodes.reserve(last);
    source.read_seq(json::expected("a sequence"), [&nodes](json::SeqAccess& seq) {
        while (json::Source* element = seq.next()) json_read(*element, nodes.emplace_back());
    });
    last = nodes.size();
    // Room reserved for a much larger room is not kept with this one.
    if (nodes.capacity() > 2 * nodes.size()) nodes.shrink_to_fit();
}

// ---- conversion from node model V6 -------------------------------------------------------------

namespace {

ScriptingComputationNodeV9 from_v6(data_science::shared::ScriptingComputationNode node) {
    const bool python = node.scriptingLanguage == data_science::shared::ScriptingLanguage::python;
    return std::move(node).with_language(python ? ScriptingLanguageV9(PythonOptions{}) : scripting_language::R{});
}

ImportConnectorNodeV9 from_v6(data_science::shared::ImportConnectorNode node) {
    return {std::get<AwsConfig>(std::move(node.kind)), std::move(node.credentialsDependency),
            std::move(node.specificationId)};
}

ExportConnectorNodeV9 from_v6(data_science::shared::ExportConnectorNode node) {
    return {std::get<AwsConfig>(std::move(node.kind)), CredentialsDependencyV9(std::move(node.credentialsDependency)),
            std::move(node.specificationId), std::move(node.dependency)};
}

template <class Record, class... Records>
constexpr bool is_alternative(std::variant<Records...>*) {
    return (std::is_same_v<Record, Records> || ...);
}

// Every computation of model V2 or V6 becomes the V9 computation of the same tag.
template <class ComputationKind>
ComputationNodeV9 from_older(ComputationKind& computation) {
    return {std::visit(
        [](auto& record) -> ComputationNodeKindV9 {
            using Record = std::decay_t<decltype(record)>;
            if constexpr (is_alternative<Record>(static_cast<ComputationNodeKindV9::variant*>(nullptr))) {
                // The records the models share move unchanged, straight into their place.
                return ComputationNodeKindV9(std::in_place_type<Record>, std::move(record));
            } else {
                auto converted = from_v6(std::move(record));
                return ComputationNodeKindV9(std::in_place_type<decltype(converted)>, std::move(converted));
            }
        },
        static_cast<typename ComputationKind::variant&>(computation))};
}

template <class Computation, class NodeKind>
NodeKindV9 from_older_kind(NodeKind& kind) {
    if (auto* leaf = std::get_if<data_science::shared::LeafNodeV2>(&kind)) return std::move(*leaf);
    return from_older(std::get<Computation>(kind).kind);
}

}  // namespace

NodeV9 NodeV9::from_node_v6(data_science::shared::NodeV6&& node) {
    return {std::move(node.id), std::move(node.name), from_older_kind<data_science::shared::ComputationNodeV6>(node.kind)};
}

NodeV9 NodeV9::from_node_v2(data_science::shared::NodeV2&& node) {
    return {std::move(node.id), std::move(node.name), from_older_kind<data_science::shared::ComputationNodeV2>(node.kind)};
}

// ---- the node table ----------------------------------------------------------------------------

const NodeTable::Entry* NodeTable::find(std::string_view id) const {
    if (slots_.empty()) return end();
    const std::uint64_t hash = hash_text(id);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.entry.second) return end();
        if (slot.hash == hash && text::same_text(slot.entry.first, id)) return &slot.entry;
    }
}

void NodeTable::put(const NodeV9& node, std::uint64_t hash) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (!slot.entry.second) {
            slot = {{node.id, &node}, hash};
            ++size_;
            return;
        }
        if (slot.hash == hash && text::same_text(slot.entry.first, node.id)) {
            slot.entry = {node.id, &node};
            return;
        }
    }
}

void NodeTable::grow_for(std::size_t count) {
    std::size_t capacity = slots_.empty() ? 16 : slots_.size();
    while (capacity < 2 * count) capacity *= 2;
    if (capacity == slots_.size()) return;
    auto old = std::exchange(slots_, std::vector<Slot>(capacity, Slot{}));
    size_ = 0;
    for (const auto& slot : old) {
        if (slot.entry.second) put(*slot.entry.second, slot.hash);
    }
}

void NodeTable::add_all(std::shared_ptr<const std::vector<NodeV9>> nodes, std::size_t added) {
    grow_for(size_ + nodes->size() + added);
    for (const auto& node : *nodes) put(node, hash_text(node.id));
    owners_.push_back(std::move(nodes));
    room_ = std::max(room_, added);
}

const NodeV9& NodeTable::add(NodeV9 node) {
    // A new block when this one is full, or when a copy of the table shares it (owners_ and
    // added_ hold it twice): the copy's nodes are not this table's to add to.
    if (!added_ || added_->size() == added_->capacity() || added_.use_count() > 2) {
        auto block = std::make_shared<std::vector<NodeV9>>();
        block->reserve(std::max<std::size_t>(room_, 8));
        room_ = 2 * block->capacity();
        owners_.push_back(block);
        added_ = std::move(block);
    }
    const NodeV9& kept = added_->emplace_back(std::move(node));
    grow_for(size_ + 1);
    put(kept, hash_text(kept.id));
    return kept;
}

const NodeV9& add_to_node_table(NodeTable& table, NodeV9 node) { return table.add(std::move(node)); }

NodeTable make_node_table(std::shared_ptr<const std::vector<NodeV9>> nodes, std::size_t added) {
    NodeTable table;
    table.add_all(std::move(nodes), added);
    return table;
}

}  // namespace zrc::data_science::v9_shape::shared
