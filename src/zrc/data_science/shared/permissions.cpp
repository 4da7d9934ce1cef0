#include "zrc/data_science/shared/permissions.hpp"

namespace zrc::data_science::shared {

namespace dr = kelvo_data_room_api::proto::data_room;

namespace {

// Each of KINDS, built in its place at the end of PERMISSIONS.
template <class... Kinds>
void add(std::vector<dr::Permission>& permissions) {
    (permissions.emplace_back().permission.emplace<Kinds>(), ...);
}

// The most basic permissions a participant has, and room for the rights of a participant of a
// few nodes, which callers append: the list is built once and never moved to grow.
constexpr std::size_t most_basic = 10;
constexpr std::size_t room_for_roles = 8;

}  // namespace

std::vector<dr::Permission> get_basic_permissions(bool development, bool interactive) {
    std::vector<dr::Permission> permissions;
    permissions.reserve(most_basic + room_for_roles);
    add<dr::RetrieveDataRoomStatusPermission, dr::RetrieveAuditLogPermission, dr::RetrieveDataRoomPermission,
        dr::RetrievePublishedDatasetsPermission, dr::DryRunPermission, dr::CasAuxiliaryStatePermission,
        dr::ReadAuxiliaryStatePermission>(permissions);
    // Status updates are never granted here: no participant may change the room's status.
    if (development) add<dr::ExecuteDevelopmentComputePermission>(permissions);
    if (interactive) add<dr::GenerateMergeSignaturePermission, dr::MergeConfigurationCommitPermission>(permissions);
    return permissions;
}

}  // namespace zrc::data_science::shared
