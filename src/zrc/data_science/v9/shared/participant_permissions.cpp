#include "zrc/data_science/v9/shared/participant_permissions.hpp"

#include <utility>

#include "zrc/data_science/v9/shared/node_ids.hpp"

namespace zrc::data_science::v9::shared {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace ds = data_science::shared;

namespace {

// A right on the compute node NODE, built in its place at the end of PERMISSIONS.
template <class Right>
void add_right(std::vector<dr::Permission>& permissions, std::string node) {
    permissions.emplace_back().permission.emplace<Right>(Right{std::move(node)});
}
constexpr auto* execute = &add_right<dr::ExecuteComputePermission>;
constexpr auto* retrieve = &add_right<dr::RetrieveComputeResultPermission>;

const NodeV9& node_of(std::string_view id, const NodeTable& nodes) {
    const NodeV9* node = find_node(nodes, id);
    if (!node) fail_no_node_found(id);
    return *node;
}

// Execute first, then retrieve: the order the platform lists a computation's rights in.
void add_compute_rights(std::vector<dr::Permission>& permissions, std::string node) {
    execute(permissions, node);
    retrieve(permissions, std::move(node));
}

// The rights of ROLE at most: an analyst's two (an environment's report is rare), a data owner's
// seven (those of a table leaf), a manager's one. Reserving for them saves moving the rights a
// participant of many nodes gets every time the list would grow.
std::size_t rights_of(const ds::ParticipantPermission& role) {
    if (std::holds_alternative<ds::AnalystPermission>(role)) return 2;
    if (std::holds_alternative<ds::DataOwnerPermission>(role)) return 7;
    return 1;
}

}  // namespace

void add_participant_permission_configuration_elements(const ds::Participant& participant,
                                                       std::vector<dr::Permission> basic_permissions,
                                                       std::vector<dr::ConfigurationElement>& elements,
                                                       const NodeTable& nodes, bool validation_rights_after_roles) {
    auto permissions = std::move(basic_permissions);
    std::size_t rights = 0;
    for (const auto& role : participant.permissions) rights += rights_of(role);
    permissions.reserve(permissions.size() + rights);
    std::vector<dr::Permission> validation_rights;
    auto& validation_into = validation_rights_after_roles ? validation_rights : permissions;
    for (const auto& role : participant.permissions) {
        if (const auto* analyst = std::get_if<ds::AnalystPermission>(&role)) {
            const NodeV9& node = node_of(analyst->nodeId, nodes);
            add_compute_rights(permissions, get_enclave_dependency_node_id_from_node_permissions(node));
            if (computation_of<ComputationNodeKindV9::Environment>(node)) {
                add_compute_rights(permissions, analyst->nodeId + "_env_report");
            }
        } else if (const auto* owner = std::get_if<ds::DataOwnerPermission>(&role)) {
            auto leaf_id = get_enclave_leaf_node_id(owner->nodeId, nodes);
            if (!leaf_id) fail_no_node_found(owner->nodeId);
            const NodeV9& node = node_of(owner->nodeId, nodes);
            add_right<dr::LeafCrudPermission>(permissions, std::move(*leaf_id));
            add_compute_rights(permissions, get_enclave_dependency_node_id_from_node_permissions(node));
            const auto& leaf = std::get<v4::shared::LeafNodeV2>(node.kind);
            if (std::holds_alternative<v4::shared::TableLeafNodeV2>(leaf.kind)) {
                // Retrieve before execute for the validation nodes.
                for (const char* suffix : {"_validation_check", "_validation_report"}) {
                    retrieve(validation_into, owner->nodeId + suffix);
                    execute(validation_into, owner->nodeId + suffix);
                }
            }
        } else {
            permissions.push_back({dr::UpdateDataRoomStatusPermission{}});
        }
    }
    for (auto& right : validation_rights) permissions.push_back(std::move(right));
    auto& element = elements.emplace_back();
    element.id = "participant_" + participant.user;
    element.element = dr::UserPermission{.email = participant.user,
                                         .permissions = std::move(permissions),
                                         .authentication_method_id = "authentication_method"};
}

}  // namespace zrc::data_science::v9::shared
