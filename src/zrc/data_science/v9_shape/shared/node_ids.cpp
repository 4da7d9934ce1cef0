#include "zrc/data_science/v9_shape/shared/node_ids.hpp"

#include "zrc/error/error.hpp"

namespace zrc::data_science::v9_shape::shared {

namespace {

using Kind = ComputationNodeKindV9;

std::string with_suffix(std::string_view id, std::string_view suffix) {
    std::string s;
    s.reserve(id.size() + suffix.size());
    s.append(id).append(suffix);
    return s;
}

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
    throw error::CompileError(with_suffix(with_suffix("No node found for '", id), "'"));
}

std::string DependencyNodeIds::add_to_dependencies(std::vector<std::string>& dependencies) && {
    dependencies.push_back(main_id);
    for (auto& id : extra_ids) dependencies.push_back(std::move(id));
    return std::move(main_id);
}

DependencyNodeIds get_enclave_dependency_node_id_from_node(const NodeV9& node) {
    DependencyNodeIds ids{with_suffix(node.id, main_suffix(node)), {}};
    const auto* leaf = std::get_if<data_science::shared::LeafNodeV2>(&node.kind);
    if (leaf && is_table_leaf(*leaf)) {
        // Moved in: a list built from braces would copy the check's id.
        ids.extra_ids.reserve(1);
        ids.extra_ids.push_back(with_suffix(node.id, "_validation_check"));
    }
    return ids;
}

std::string get_enclave_dependency_main_id(const NodeV9& node) { return with_suffix(node.id, main_suffix(node)); }

std::optional<DependencyNodeIds> get_enclave_dependency_node_ids(std::string_view id, const NodeTable& nodes) {
    const NodeV9* node = find_node(nodes, id);
    if (!node) return std::nullopt;
    return get_enclave_dependency_node_id_from_node(*node);
}

std::optional<std::string> get_enclave_leaf_node_id(std::string_view id, const NodeTable& nodes) {
    const NodeV9* node = find_node(nodes, id);
    const auto* leaf = node ? std::get_if<data_science::shared::LeafNodeV2>(&node->kind) : nullptr;
    if (!leaf) return std::nullopt;
    return is_table_leaf(*leaf) ? with_suffix(node->id, "_leaf") : node->id;
}

std::string get_enclave_dependency_node_id_from_node_permissions(const NodeV9& node) {
    if (computation_of<Kind::Match>(node)) return with_suffix(node.id, "_match_filter_node");
    return get_enclave_dependency_main_id(node);
}

const std::string& get_dependency_node_name(std::string_view id, const NodeTable& nodes) {
    const NodeV9* node = find_node(nodes, id);
    if (!node) throw error::CompileError("Node not found");
    return node->name;
}

std::vector<ResolvedTableMapping> construct_table_dependency_mappings(
    const std::vector<data_science::shared::TableMapping>& mappings, const NodeTable& nodes) {
    std::vector<ResolvedTableMapping> resolved;
    resolved.reserve(mappings.size());
    for (const auto& mapping : mappings) {
        auto ids = get_enclave_dependency_node_ids(mapping.nodeId, nodes);
        if (!ids) fail_no_node_found(mapping.nodeId);
        resolved.push_back(ResolvedTableMapping{
            .node_id = mapping.nodeId,
            .main_id = ids->main_id,
            .extra_ids = std::move(ids->extra_ids),
            .mapping = {mapping.tableName, ids->main_id},
        });
    }
    return resolved;
}

std::vector<std::pair<std::string, std::string>> collect_dependency_ids(const std::vector<std::string>& ids,
                                                                         const NodeTable& nodes,
                                                                         std::vector<std::string>& dependencies) {
    std::vector<std::pair<std::string, std::string>> pairs;
    pairs.reserve(ids.size());
    for (const auto& id : ids) {
        auto node_ids = get_enclave_dependency_node_ids(id, nodes);
        if (!node_ids) throw error::CompileError("Node not found");
        pairs.emplace_back(id, std::move(*node_ids).add_to_dependencies(dependencies));
    }
    return pairs;
}

}  // namespace zrc::data_science::v9_shape::shared
