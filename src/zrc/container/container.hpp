#pragma once
// The configuration of a container, written as bytes: the validation's three or four containers
// per table, the Python environments' and the media rooms' own. Building each as a message of its
// own (the command and every mount point copied into strings) and encoding it through the field
// tables cost nearly half of all a table's validation nodes.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "wire/message.hpp"

namespace zrc::container {

// The result of node `dependency`, mounted at "/input/" + `path`.
struct Mount {
    std::string_view path;
    std::string_view dependency;
};

// How a container runs besides its command and mounts. The defaults are those of the validation's
// containers: the log kept on error only, the worker's resources, no network.
struct ContainerSettings {
    bool logs_on_error = true;
    bool logs_on_success = false;
    std::optional<std::uint64_t> minimum_memory_size;
    std::optional<float> extra_chunk_cache_size_to_available_memory_ratio;
    bool allow_all_requests = false;  // through the worker's proxy
};

// The length-delimited ContainerWorkerConfiguration of a static image that runs COMMAND with
// MOUNTS and leaves its result in "/output", as SETTINGS say: byte for byte what the wire engine
// writes for that message.
wire::Bytes encode_container_configuration(std::span<const std::string_view> command, std::span<const Mount> mounts,
                                           const ContainerSettings& settings);
// The same into OUT, in place of what it held and in the room it has.
void encode_container_configuration(wire::Bytes& out, std::span<const std::string_view> command,
                                    std::span<const Mount> mounts, const ContainerSettings& settings);
// The same in the thread's buffer, for a caller that hands it at once to the element that copies
// it: valid until the thread encodes the next configuration there.
std::span<const std::uint8_t> thread_container_configuration(std::span<const std::string_view> command,
                                                             std::span<const Mount> mounts,
                                                             const ContainerSettings& settings);

}  // namespace zrc::container
