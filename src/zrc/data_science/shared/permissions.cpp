#include "zrc/data_science/shared/permissions.hpp"

namespace zrc::data_science::shared {

namespace dr = kelvo_data_room_api::proto::data_room;

std::vector<dr::Permission> get_basic_permissions(bool development, bool interactive) {
    std::vector<dr::Permission> permissions{
        {dr::RetrieveDataRoomStatusPermission{}},    {dr::RetrieveAuditLogPermission{}},
        {dr::RetrieveDataRoomPermission{}},          {dr::RetrievePublishedDatasetsPermission{}},
        {dr::DryRunPermission{}},                    {dr::CasAuxiliaryStatePermission{}},
        {dr::ReadAuxiliaryStatePermission{}},
    };
    // Status updates are never granted here: no participant may change the room's status.
    if (development) permissions.push_back({dr::ExecuteDevelopmentComputePermission{}});
    if (interactive) {
        permissions.push_back({dr::GenerateMergeSignaturePermission{}});
        permissions.push_back({dr::MergeConfigurationCommitPermission{}});
    }
    return permissions;
}

}  // namespace zrc::data_science::shared
