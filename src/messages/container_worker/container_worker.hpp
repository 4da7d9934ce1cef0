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
// Cases AllowAll (1), AllowList (2).
using Configuration = std::variant<std::monostate, AllowAll, AllowList>;
}  // namespace proxy_configuration

struct ProxyConfiguration {
    proxy_configuration::Configuration configuration;
    ZRC_WIRE_MESSAGE(ProxyConfiguration);
};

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
// Case Static (1).
using Configuration = std::variant<std::monostate, StaticImage>;
}  // namespace container_worker_configuration

struct ContainerWorkerConfiguration {
    container_worker_configuration::Configuration configuration;
    ZRC_WIRE_MESSAGE(ContainerWorkerConfiguration);
};

}  // namespace kelvo_container_worker_api::proto::compute_container
