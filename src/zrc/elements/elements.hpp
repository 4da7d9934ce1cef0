#pragma once
// Looking up a configuration element in the list a room or commit compiles into.
#include <cstddef>
#include <string_view>
#include <vector>

#include "messages/data_room/data_room.hpp"

namespace zrc::elements {

// Whether ELEMENTS holds ID. The elements looked for are those a list gets once for all the nodes
// that share them (a shared environment, shared scripts), and lists only grow while a room
// compiles, so such an element stays where it was found: looking there first keeps a room whose
// first sharing node comes late from scanning its whole list for every later one. HINT is the
// position to try first, kept by the caller across calls; a stale one only costs the full scan.
bool contains(const std::vector<kelvo_data_room_api::proto::data_room::ConfigurationElement>& elements,
              std::string_view id, std::size_t& hint);

}  // namespace zrc::elements
