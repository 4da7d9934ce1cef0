#pragma once
// The permissions every participant of a data science room holds, whatever its roles.
#include <span>

#include "messages/data_room/data_room.hpp"

namespace zrc::data_science::shared {

// The basic permissions, in the order the platform expects: the seven read and dry-run kinds,
// then development execution when DEVELOPMENT is set, then the two merge kinds when the room is
// INTERACTIVE. The permissions of the participant's roles go after them. Each of the four lists
// is built once.
std::span<const kelvo_data_room_api::proto::data_room::Permission> get_basic_permissions(bool development,
                                                                                         bool interactive);

}  // namespace zrc::data_science::shared
