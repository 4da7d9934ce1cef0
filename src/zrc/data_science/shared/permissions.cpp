#include "zrc/data_science/shared/permissions.hpp"

#include <vector>

namespace zrc::data_science::shared {

namespace dr = kelvo_data_room_api::proto::data_room;

namespace {

// Each of KINDS, built in its place at the end of PERMISSIONS.
template <class... Kinds>
void add(std::vector<dr::Permission>& permissions) {
    (permissions.emplace_back().permission.emplace<Kinds>(), ...);
}

std::vector<dr::Permission> basic_permissions(bool development, bool interactive) {
    std::vector<dr::Permission> permissions;
    add<dr::RetrieveDataRoomStatusPermission, dr::RetrieveAuditLogPermission, dr::RetrieveDataRoomPermission,
        dr::RetrievePublishedDatasetsPermission, dr::DryRunPermission, dr::CasAuxiliaryStatePermission,
        dr::ReadAuxiliaryStatePermission>(permissions);
    // Status updates are never granted here: no participant may change the room's status.
    if (development) add<dr::ExecuteDevelopmentComputePermission>(permissions);
    if (interactive) add<dr::GenerateMergeSignaturePermission, dr::MergeConfigurationCommitPermission>(permissions);
    return permissions;
}

}  // namespace

std::span<const dr::Permission> get_basic_permissions(bool development, bool interactive) {
    static const std::vector<dr::Permission> lists[] = {basic_permissions(false, false), basic_permissions(true, false),
                                                         basic_permissions(false, true), basic_permissions(true, true)};
    return lists[unsigned{development} | unsigned{interactive} << 1];
}

}  // namespace zrc::data_science::shared
