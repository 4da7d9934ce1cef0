#include "zrc/data_science/v9_shape/shared/participant_permissions.hpp"

#include <string>
#include <utility>
#include <variant>

#include "memory/bytes.hpp"
#include "wire/message.hpp"
#include "zrc/data_science/v9_shape/shared/node_ids.hpp"

namespace zrc::data_science::v9_shape::shared {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace ds = data_science::shared;

namespace {

// The Permission cases granted here, by their field numbers.
enum Right : std::uint32_t {
    EXECUTE = dr::permission::EXECUTE_COMPUTE,
    LEAF_CRUD = dr::permission::LEAF_CRUD,
    UPDATE_STATUS = dr::permission::UPDATE_DATA_ROOM_STATUS,
    RETRIEVE = dr::permission::RETRIEVE_COMPUTE_RESULT,
};

const NodeV9& node_of(std::string_view id, const NodeTable& nodes) {
    const NodeV9* node = find_node(nodes, id);
    if (!node) fail_no_node_found(id);
    return *node;
}

// Execute first, then retrieve: the order the platform lists a computation's rights in.
void add_compute_rights(wire::Bytes& permissions, std::string_view node) {
    elements::append_permission(permissions, EXECUTE, node);
    elements::append_permission(permissions, RETRIEVE, node);
}

}  // namespace

void add_participant_permission_configuration_elements(const ds::Participant& participant,
                                                       std::span<const dr::Permission> basic_permissions,
                                                       elements::Writer& elements, const NodeTable& nodes,
                                                       bool validation_rights_after_roles) {
    // The permissions are written as the element encodes them: a participant of many nodes has
    // thousands of rights, each a message of its own.
    // Copied by the element at once: written in the thread's buffer.
    wire::Bytes& permissions = memory::thread_buffer<struct ParticipantRights>();
    // Room for the usual rights: a few bytes for each basic one, two or three per role on ids of
    // some twenty bytes.
    permissions.reserve(8 * basic_permissions.size() + 64 * participant.permissions.size());
    for (const auto& permission : basic_permissions) elements::append_permission(permissions, permission);
    wire::Bytes validation_rights;
    auto& validation_into = validation_rights_after_roles ? validation_rights : permissions;
    // The ids made of a node id and a suffix: a writer copies each where it goes at once.
    Texts texts;
    for (const auto& role : participant.permissions) {
        if (const auto* analyst = std::get_if<ds::AnalystPermission>(&role)) {
            const NodeV9& node = node_of(analyst->nodeId, nodes);
            add_compute_rights(permissions, get_enclave_dependency_node_id_from_node_permissions(node, texts));
            if (computation_of<ComputationNodeKindV9::Environment>(node)) {
                add_compute_rights(permissions, texts.join(analyst->nodeId, "_env_report"));
            }
        } else if (const auto* owner = std::get_if<ds::DataOwnerPermission>(&role)) {
            const NodeV9& node = node_of(owner->nodeId, nodes);
            const auto leaf_id = get_enclave_leaf_node_id(node, texts);
            if (!leaf_id) fail_no_node_found(owner->nodeId);
            elements::append_permission(permissions, LEAF_CRUD, *leaf_id);
            add_compute_rights(permissions, get_enclave_dependency_node_id_from_node_permissions(node, texts));
            const auto& leaf = std::get<data_science::shared::LeafNodeV2>(node.kind);
            if (std::holds_alternative<data_science::shared::TableLeafNodeV2>(leaf.kind)) {
                // Retrieve before execute for the validation nodes.
                for (const std::string_view suffix : {"_validation_check", "_validation_report"}) {
                    const std::string_view node_id = texts.join(owner->nodeId, suffix);
                    elements::append_permission(validation_into, RETRIEVE, node_id);
                    elements::append_permission(validation_into, EXECUTE, node_id);
                }
            }
        } else {
            elements::append_permission(permissions, UPDATE_STATUS);
        }
    }
    permissions.insert(permissions.end(), validation_rights.begin(), validation_rights.end());
    elements.add_user_permission({.id_prefix = "participant_",
                                  .id = participant.user,
                                  .email = participant.user,
                                  .permissions = permissions,
                                  .authentication_method_id = "authentication_method"});
}

}  // namespace zrc::data_science::v9_shape::shared
