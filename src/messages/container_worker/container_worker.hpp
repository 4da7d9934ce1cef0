#pragma once
// Configuration of the container worker: a process run in one of the platform's images, with
// other nodes' results mounted under "/input/" and its result left under the output path.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "wire/message.hpp"

namespace kelvo_container_worker_api::proto::compute_container {

// The result of node `dependency`, mounted at "/input/" + `path`.
// The field numbers of the messages framed by hand (zrc/container), named as in data_room.hpp.
namespace mount_point {
inline constexpr std::uint32_t PATH = 1, DEPENDENCY = 2;
}  // namespace mount_point

struct MountPoint {
    std::string path;
    std::string dependency;
    ZRC_WIRE_MESSAGE(MountPoint);
};

// Unrestricted network access.
struct AllowAll {
    ZRC_WIRE_MESSAGE(AllowAll);
};

// Network access to the listed hosts only.
struct AllowList {
    std::vector<std::string> hosts;
    ZRC_WIRE_MESSAGE(AllowList);
};

namespace proxy_configuration {
inline constexpr std::uint32_t ALLOW_ALL = 1, ALLOW_LIST = 2;
// Cases AllowAll (1), AllowList (2).
using Configuration = std::variant<std::monostate, AllowAll, AllowList>;
}  // namespace proxy_configuration

struct ProxyConfiguration {
    proxy_configuration::Configuration configuration;
    ZRC_WIRE_MESSAGE(ProxyConfiguration);
};

namespace static_image {
inline constexpr std::uint32_t COMMAND = 1, MOUNT_POINTS = 2, OUTPUT_PATH = 3, ENABLE_LOGS_ON_ERROR = 4,
                               ENABLE_LOGS_ON_SUCCESS = 5, MINIMUM_CONTAINER_MEMORY_SIZE = 6,
                               EXTRA_CHUNK_CACHE_SIZE_TO_AVAILABLE_MEMORY_RATIO = 7, PROXY_CONFIGURATION = 8;
}  // namespace static_image

struct StaticImage {
    std::vector<std::string> command;
    std::vector<MountPoint> mount_points;
    std::string output_path;
    bool enable_logs_on_error = false;
    bool enable_logs_on_success = false;
    std::optional<std::uint64_t> minimum_container_memory_size;
    std::optional<float> extra_chunk_cache_size_to_available_memory_ratio;
    std::optional<ProxyConfiguration> proxy_configuration;
    ZRC_WIRE_MESSAGE(StaticImage);
};

namespace container_worker_configuration {
inline constexpr std::uint32_t STATIC = 1;
// Case Static (1).
using Configuration = std::variant<std::monostate, StaticImage>;
}  // namespace container_worker_configuration

struct ContainerWorkerConfiguration {
    container_worker_configuration::Configuration configuration;
    ZRC_WIRE_MESSAGE(ContainerWorkerConfiguration);
};

}  // namespace kelvo_container_worker_api::proto::compute_container
