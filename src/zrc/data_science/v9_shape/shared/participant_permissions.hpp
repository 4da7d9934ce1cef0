#pragma once
// The user permission element of one participant of a data science room: who the user is, how
// they authenticate, and what they may do. Rooms and commits of every version from v9 on make it
// here.
#include <span>
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "zrc/data_science/shared/participant.hpp"
#include "zrc/data_science/v9_shape/shared/node.hpp"
#include "zrc/elements/writer.hpp"

namespace zrc::data_science::v9_shape::shared {

// Appends the element "participant_" + user to ELEMENTS: the BASIC permissions (in their order),
// then per permission of PARTICIPANT, in its order:
// - analyst of node n: execute and retrieve on n's permission id, and for an environment node
//   also on n + "_env_report";
// - data owner of leaf n: leaf access to n's upload node, execute and retrieve on its main id,
//   and for a table leaf retrieve and execute on n + "_validation_check" and n + "_validation_report";
// - manager: room status updates.
// With VALIDATION_RIGHTS_AFTER_ROLES (rooms before v9) the rights on tables' validation check and
// report nodes come after those of all roles instead, in the same order.
// Repeated permissions repeat their rights; nothing is merged. Throws error::CompileError
// "No node found for '<n>'" for a node the room does not hold, or a data owner of a computation;
// nothing is appended then.
void add_participant_permission_configuration_elements(
    const data_science::shared::Participant& participant,
    std::span<const kelvo_data_room_api::proto::data_room::Permission> basic_permissions,
    elements::Writer& elements, const NodeTable& nodes,
    bool validation_rights_after_roles = false);

}  // namespace zrc::data_science::v9_shape::shared
