#pragma once
// Mounting a scripting computation's dependencies: each dependency's result appears to the
// container under "/input/" followed by the dependency node's name.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "messages/container_worker/container_worker.hpp"
#include "zrc/error/error.hpp"

namespace zrc::data_science::shared {

using kelvo_container_worker_api::proto::compute_container::MountPoint;

// The mount point of the node NODE_ID, whose name is NAME, holding the result of the enclave node
// ENCLAVE_NODE_ID. The name is chosen by the room's author, so one that would put the mount outside
// "/input/" (an absolute path, or a ".." segment) is refused with a CompileError naming the node.
MountPoint dependency_mount_point(std::string_view node_id, std::string_view name, std::string enclave_node_id);

namespace detail {
template <class Node>
const std::string& node_name(const Node& node) {
    if constexpr (requires { node->name; }) {
        return node->name;
    } else {
        return node.name;
    }
}
}  // namespace detail

// One mount point per (node id, enclave node id) pair, in order, named after the node that NODES (a
// map from node id to a node, or to a pointer to one, with a `name`) holds under that id. The first
// id that names no node fails with "Node not found".
template <class Nodes>
std::vector<MountPoint> dependency_mount_points(std::vector<std::pair<std::string, std::string>> pairs,
                                                const Nodes& nodes) {
    std::vector<MountPoint> mount_points;
    mount_points.reserve(pairs.size());
    for (auto& [node_id, enclave_node_id] : pairs) {
        const auto it = nodes.find(node_id);
        if (it == nodes.end()) throw error::CompileError("Node not found");
        mount_points.push_back(dependency_mount_point(node_id, detail::node_name(it->second), std::move(enclave_node_id)));
    }
    return mount_points;
}

// The same operation under the name some node compilers use for it.
template <class Nodes>
std::vector<MountPoint> collect_dependency_mount_points(std::vector<std::pair<std::string, std::string>> pairs,
                                                        const Nodes& nodes) {
    return dependency_mount_points(std::move(pairs), nodes);
}

}  // namespace zrc::data_science::shared
