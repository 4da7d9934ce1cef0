#include "zrc/data_science/v9_shape/shared/participant_permissions.hpp"

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "wire/message.hpp"
#include "zrc/data_science/v9_shape/shared/node_ids.hpp"

namespace zrc::data_science::v9_shape::shared {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace ds = data_science::shared;

namespace {

// The Permission cases granted here, by their field numbers.
enum Right : std::uint32_t { EXECUTE = 1, LEAF_CRUD = 2, UPDATE_STATUS = 6, RETRIEVE = 12 };

const NodeV9& node_of(std::string_view id, const NodeTable& nodes) {
    const NodeV9* node = find_node(nodes, id);
    if (!node) fail_no_node_found(id);
    return *node;
}

// PERMISSION as append_permission writes it: its case's field number is its alternative's index
// in the variant, and only the three rights on a node have a field.
void append_message(wire::Bytes& out, const dr::Permission& permission) {
    const auto& right = permission.permission;
    if (right.index() == 0) {  // no case at all: written by the engine, as nothing else is
        const wire::Bytes encoded = wire::encode_length_delimited(permission);
        out.push_back(2 << 3 | 2);  // UserPermission.permissions
        out.insert(out.end(), encoded.begin(), encoded.end());
        return;
    }
    std::string_view node;
    if (const auto* x = std::get_if<dr::ExecuteComputePermission>(&right)) node = x->compute_node_id;
    if (const auto* x = std::get_if<dr::LeafCrudPermission>(&right)) node = x->leaf_node_id;
    if (const auto* x = std::get_if<dr::RetrieveComputeResultPermission>(&right)) node = x->compute_node_id;
    elements::append_permission(out, static_cast<std::uint32_t>(right.index()), node);
}

template <std::size_t I, class Case>
constexpr bool is_case = std::is_same_v<std::variant_alternative_t<I, dr::permission::Permission>, Case>;
static_assert(is_case<EXECUTE, dr::ExecuteComputePermission> && is_case<LEAF_CRUD, dr::LeafCrudPermission> &&
                  is_case<UPDATE_STATUS, dr::UpdateDataRoomStatusPermission> &&
                  is_case<RETRIEVE, dr::RetrieveComputeResultPermission> &&
                  std::variant_size_v<dr::permission::Permission> == 15,
              "the Permission cases in the order of their field numbers");

// Execute first, then retrieve: the order the platform lists a computation's rights in.
void add_compute_rights(wire::Bytes& permissions, std::string_view node) {
    elements::append_permission(permissions, EXECUTE, node);
    elements::append_permission(permissions, RETRIEVE, node);
}

}  // namespace

void add_participant_permission_configuration_elements(const ds::Participant& participant,
                                                       std::vector<dr::Permission> basic_permissions,
                                                       elements::Writer& elements, const NodeTable& nodes,
                                                       bool validation_rights_after_roles) {
    // The permissions are written as the element encodes them: a participant of many nodes has
    // thousands of rights, each a message of its own.
    wire::Bytes permissions;
    for (const auto& permission : basic_permissions) append_message(permissions, permission);
    wire::Bytes validation_rights;
    auto& validation_into = validation_rights_after_roles ? validation_rights : permissions;
    // The ids made of a node id and a suffix, formed in one buffer for all of them: a writer
    // copies each where it goes at once.
    std::string id;
    const auto suffixed = [&id](std::string_view node, std::string_view suffix) -> std::string_view {
        return id.assign(node).append(suffix);
    };
    for (const auto& role : participant.permissions) {
        if (const auto* analyst = std::get_if<ds::AnalystPermission>(&role)) {
            const NodeV9& node = node_of(analyst->nodeId, nodes);
            add_compute_rights(permissions, get_enclave_dependency_node_id_from_node_permissions(node));
            if (computation_of<ComputationNodeKindV9::Environment>(node)) {
                add_compute_rights(permissions, suffixed(analyst->nodeId, "_env_report"));
            }
        } else if (const auto* owner = std::get_if<ds::DataOwnerPermission>(&role)) {
            const auto leaf_id = get_enclave_leaf_node_id(owner->nodeId, nodes);
            if (!leaf_id) fail_no_node_found(owner->nodeId);
            const NodeV9& node = node_of(owner->nodeId, nodes);
            elements::append_permission(permissions, LEAF_CRUD, *leaf_id);
            add_compute_rights(permissions, get_enclave_dependency_node_id_from_node_permissions(node));
            const auto& leaf = std::get<v4_shape::shared::LeafNodeV2>(node.kind);
            if (std::holds_alternative<v4_shape::shared::TableLeafNodeV2>(leaf.kind)) {
                // Retrieve before execute for the validation nodes.
                for (const std::string_view suffix : {"_validation_check", "_validation_report"}) {
                    const std::string_view node_id = suffixed(owner->nodeId, suffix);
                    elements::append_permission(validation_into, RETRIEVE, node_id);
                    elements::append_permission(validation_into, EXECUTE, node_id);
                }
            }
        } else {
            elements::append_permission(permissions, UPDATE_STATUS);
        }
    }
    permissions.insert(permissions.end(), validation_rights.begin(), validation_rights.end());
    id.assign("participant_").append(participant.user);
    elements.add_user_permission(id, participant.user, permissions, "authentication_method");
}

}  // namespace zrc::data_science::v9_shape::shared
