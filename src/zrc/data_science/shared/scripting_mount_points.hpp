#pragma once
// Mounting a scripting computation's dependencies: each dependency's result appears to the
// container under "/input/" followed by the dependency node's name.
#include <string_view>

#include "zrc/error/error.hpp"

namespace zrc::data_science::shared {

// The path below "/input/" at which the result of node NODE_ID, whose name is NAME, is mounted:
// NAME itself. The name is chosen by the room's author, so one that would put the mount outside
// "/input/" (an absolute path, or a ".." segment) is refused with a CompileError naming the node.
std::string_view mount_path(std::string_view node_id, std::string_view name);

}  // namespace zrc::data_science::shared
