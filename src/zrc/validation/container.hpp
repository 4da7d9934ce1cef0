#pragma once
// The configuration of the validation's containers, written as bytes. A room holds three or four
// of these containers per table; building each as a message of its own (the command and every
// mount point copied into strings) and encoding it through the field tables cost nearly half of
// all the table's validation nodes.
#include <span>
#include <string_view>

#include "wire/message.hpp"

namespace zrc::validation {

// The result of node `dependency`, mounted at "/input/" + `path`.
struct Mount {
    std::string_view path;
    std::string_view dependency;
};

// The length-delimited ContainerWorkerConfiguration of a static image that runs COMMAND with
// MOUNTS, leaves its result in "/output" and keeps its log on error, and on success too when
// LOGS_ON_SUCCESS: byte for byte what the wire engine writes for that message.
wire::Bytes encode_container_configuration(std::span<const std::string_view> command, std::span<const Mount> mounts,
                                           bool logs_on_success);

}  // namespace zrc::validation
