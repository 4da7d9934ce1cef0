#include "zrc/data_science/v9_shape/shared/node_ids.hpp"

#include "zrc/error/error.hpp"

namespace zrc::data_science::v9_shape::shared {

namespace {

using Kind = ComputationNodeKindV9;

bool is_table_leaf(const data_science::shared::LeafNodeV2& leaf) {
    return std::holds_alternative<data_science::shared::TableLeafNodeV2>(leaf.kind);
}

// The suffix of the compute node that holds a computation's result. A Snowflake import's is the
// container of the job that runs it. (Versions before v14 refuse Snowflake imports, and do so
// before any node that reads one or any permission on one is compiled: the rule is theirs too.)
std::string_view main_suffix(const ComputationNodeV9& computation) {
    switch (computation.kind.index()) {
        case Kind::ImportConnector:
            return std::holds_alternative<SnowflakeConfig>(std::get<Kind::ImportConnector>(computation.kind).kind)
                       ? "_container"
                       : "";
        case Kind::Sqlite:
        case Kind::Scripting:
        case Kind::SyntheticData: return "_container";
        case Kind::Match: return "_match_node";
        case Kind::Environment: return "_env_create";
        default: return {};
    }
}

// The suffix of the compute node that holds NODE's result.
std::string_view main_suffix(const NodeV9& node) {
    if (const auto* leaf = std::get_if<data_science::shared::LeafNodeV2>(&node.kind)) {
        return is_table_leaf(*leaf) ? "_validation" : "";
    }
    return main_suffix(std::get<ComputationNodeV9>(node.kind));
}

}  // namespace

void fail_no_node_found(std::string_view id) {
    throw error::CompileError("No node found for '" + std::string(id) + "'");
}

namespace {

// ID, or ID + SUFFIX joined in TEXTS.
std::string_view with_suffix(std::string_view id, std::string_view suffix, Texts& texts) {
    return suffix.empty() ? id : texts.join(id, suffix);
}

}  // namespace

DependencyNodeIds get_enclave_dependency_node_id_from_node(const NodeV9& node, Texts& texts) {
    DependencyNodeIds ids{get_enclave_dependency_main_id(node, texts), {}};
    const auto* leaf = std::get_if<data_science::shared::LeafNodeV2>(&node.kind);
    if (leaf && is_table_leaf(*leaf)) ids.extra_id = texts.join(node.id, "_validation_check");
    return ids;
}

std::string_view get_enclave_dependency_main_id(const NodeV9& node, Texts& texts) {
    return with_suffix(node.id, main_suffix(node), texts);
}

std::optional<DependencyNodeIds> get_enclave_dependency_node_ids(std::string_view id, const NodeTable& nodes,
                                                                 Texts& texts) {
    const NodeV9* node = find_node(nodes, id);
    if (!node) return std::nullopt;
    return get_enclave_dependency_node_id_from_node(*node, texts);
}

std::optional<std::string_view> get_enclave_leaf_node_id(std::string_view id, const NodeTable& nodes, Texts& texts) {
    const NodeV9* node = find_node(nodes, id);
    if (!node) return std::nullopt;
    return get_enclave_leaf_node_id(*node, texts);
}

std::optional<std::string_view> get_enclave_leaf_node_id(const NodeV9& node, Texts& texts) {
    const auto* leaf = std::get_if<data_science::shared::LeafNodeV2>(&node.kind);
    if (!leaf) return std::nullopt;
    return with_suffix(node.id, is_table_leaf(*leaf) ? "_leaf" : "", texts);
}

std::string_view get_enclave_dependency_node_id_from_node_permissions(const NodeV9& node, Texts& texts) {
    if (computation_of<Kind::Match>(node)) return texts.join(node.id, "_match_filter_node");
    return get_enclave_dependency_main_id(node, texts);
}

std::span<const ResolvedTableMapping> construct_table_dependency_mappings(
    const std::vector<data_science::shared::TableMapping>& mappings, const NodeTable& nodes, Texts& texts) {
    const std::span<ResolvedTableMapping> resolved = texts.items<ResolvedTableMapping>(mappings.size());
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        const auto& mapping = mappings[i];
        const NodeV9* node = find_node(nodes, mapping.nodeId);
        if (!node) fail_no_node_found(mapping.nodeId);
        resolved[i] = {mapping.tableName, mapping.nodeId, get_enclave_dependency_node_id_from_node(*node, texts), node->name};
    }
    return resolved;
}

void fail_node_not_found() { throw error::CompileError("Node not found"); }

}  // namespace zrc::data_science::v9_shape::shared
