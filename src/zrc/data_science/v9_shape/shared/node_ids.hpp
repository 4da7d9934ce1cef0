#pragma once
// The enclave compute nodes that carry a V9 node's result.
//
// A node of the model does not map one to one onto the platform's compute nodes: a table leaf
// becomes a leaf plus validation nodes, a container computation becomes static content plus a
// container, and so on. Whatever depends on a node (another computation, a participant's rights, a
// sink's input) names the compute node chosen here, never a suffix of its own:
//
//     node kind        main id              extra ids               permission id          leaf data id
//     raw leaf         {id}                 -                       {id}                   {id}
//     table leaf       {id}_validation      {id}_validation_check   {id}_validation        {id}_leaf
//     sqlite,          {id}_container       -                       {id}_container         -
//       scripting,
//       syntheticData
//     match            {id}_match_node      -                       {id}_match_filter_node -
//     environment      {id}_env_create      -                       {id}_env_create        -
//     other kinds      {id}                 -                       {id}                   -
//
// The suffixes must agree with the compilers that create those nodes (the kinds' compilers and the
// validation builder).
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "memory/texts.hpp"
#include "zrc/data_science/shared/sql_node.hpp"
#include "zrc/data_science/v9_shape/shared/node.hpp"

namespace zrc::data_science::v9_shape::shared {

// The ids below are views: of the node's own id, or of the id and its suffix joined in TEXTS,
// which a compile keeps while it writes them.
using memory::Texts;

// What a dependent reads of one node (`main_id`) and what else it must wait for (`extra_id`: a
// table leaf's validation check; empty for every other node).
struct DependencyNodeIds {
    std::string_view main_id;
    std::string_view extra_id;

    // Appends main_id, then the extra id, to DEPENDENCIES (a list of views) and returns main_id.
    template <class Views>
    std::string_view add_to_dependencies(Views& dependencies) const {
        dependencies.push_back(main_id);
        if (!extra_id.empty()) dependencies.push_back(extra_id);
        return main_id;
    }

    bool operator==(const DependencyNodeIds&) const = default;
};

DependencyNodeIds get_enclave_dependency_node_id_from_node(const NodeV9& node, Texts& texts);
// Its main id alone, for a reader that waits for nothing else.
std::string_view get_enclave_dependency_main_id(const NodeV9& node, Texts& texts);

// The ids of the node with ID, or none when the table has no such node.
std::optional<DependencyNodeIds> get_enclave_dependency_node_ids(std::string_view id, const NodeTable& nodes,
                                                                 Texts& texts);

// The node that receives a data owner's upload for the leaf with ID; none for a computation and
// for an unknown id.
std::optional<std::string_view> get_enclave_leaf_node_id(std::string_view id, const NodeTable& nodes, Texts& texts);
// The same for NODE.
std::optional<std::string_view> get_enclave_leaf_node_id(const NodeV9& node, Texts& texts);

// The one compute node on which an analyst of NODE gets rights. Only a match node differs from its
// main id: analysts see the filtered result, not the joined rows.
std::string_view get_enclave_dependency_node_id_from_node_permissions(const NodeV9& node, Texts& texts);

// One SQL table of a query, resolved to the compute node that provides it (the names viewed in the
// query's mapping), with that node's name for a container that mounts it.
struct ResolvedTableMapping {
    std::string_view table_name;
    std::string_view node_id;
    DependencyNodeIds ids;
    std::string_view node_name;
};

// MAPPINGS resolved in order, in TEXTS. Throws error::CompileError "No node found for '<nodeId>'" at
// the first mapping whose node is unknown. Table names pass unchecked.
std::span<const ResolvedTableMapping> construct_table_dependency_mappings(
    const std::vector<data_science::shared::TableMapping>& mappings, const NodeTable& nodes, Texts& texts);

// One dependency of a container: the node's id, the main id it reads and the node's name (which
// the container mounts it under), so that the container need not look the node up again.
struct DependencyId {
    std::string_view node_id;
    std::string_view main_id;
    std::string_view name;
    bool operator==(const DependencyId&) const = default;
};

// "Node not found": the refusal of the kinds that name no id.
[[noreturn]] void fail_node_not_found();

// For each of IDS in order: appends the node's ids to DEPENDENCIES (a list of views) and yields
// (id, main id, name), in TEXTS. Throws error::CompileError "Node not found" at the first unknown id;
// DEPENDENCIES keeps what was appended before it.
template <class Views>
std::span<const DependencyId> collect_dependency_ids(const std::vector<std::string>& ids, const NodeTable& nodes,
                                                     Views& dependencies, Texts& texts) {
    const std::span<DependencyId> pairs = texts.items<DependencyId>(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const NodeV9* node = find_node(nodes, ids[i]);
        if (!node) fail_node_not_found();
        pairs[i] = {ids[i], get_enclave_dependency_node_id_from_node(*node, texts).add_to_dependencies(dependencies),
                    node->name};
    }
    return pairs;
}

// "No node found for '<id>'": the refusal of a reference to a node the room does not hold.
[[noreturn]] void fail_no_node_found(std::string_view id);

}  // namespace zrc::data_science::v9_shape::shared
