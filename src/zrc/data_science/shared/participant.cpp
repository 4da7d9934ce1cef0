#include "zrc/data_science/shared/participant.hpp"

#include "json/schema.hpp"

namespace zrc::data_science::shared {


ZRC_JSON_DEFINE(DataOwnerPermission, json::record("DataOwnerPermission", json::field("nodeId", &DataOwnerPermission::nodeId)));
ZRC_JSON_DEFINE(AnalystPermission, json::record("AnalystPermission", json::field("nodeId", &AnalystPermission::nodeId)));
ZRC_JSON_DEFINE(ManagerPermission, json::record<ManagerPermission>("ManagerPermission"));
ZRC_JSON_DEFINE(ParticipantPermission,
                json::one_key_union("ParticipantPermission", json::newtype("dataOwner"), json::newtype("analyst"),
                                    json::newtype("manager")));
ZRC_JSON_DEFINE(Participant, json::record("Participant", json::field("user", &Participant::user),
                                          json::field("permissions", &Participant::permissions)));

ParticipantsByUser clone_participants_into_map(const std::vector<Participant>& participants) {
    ParticipantsByUser by_user;
    for (const auto& p : participants) by_user.insert_or_assign(p.user, p);
    return by_user;
}

}  // namespace zrc::data_science::shared
