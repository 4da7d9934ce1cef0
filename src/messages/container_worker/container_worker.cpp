#include "messages/container_worker/container_worker.hpp"

#include "wire/schema.hpp"

namespace kelvo_container_worker_api::proto::compute_container {

namespace w = zrc::wire;

const w::MessageInfo& MountPoint::wire_info() {
    static const auto info = w::message<MountPoint>("MountPoint",
        w::field(mount_point::PATH, "path", &MountPoint::path),
        w::field(mount_point::DEPENDENCY, "dependency", &MountPoint::dependency));
    return info;
}

const w::MessageInfo& AllowAll::wire_info() {
    static const auto info = w::message<AllowAll>("AllowAll");
    return info;
}

const w::MessageInfo& AllowList::wire_info() {
    static const auto info = w::message<AllowList>("AllowList", w::field(1, "hosts", &AllowList::hosts));
    return info;
}

const w::MessageInfo& ProxyConfiguration::wire_info() {
    static const auto info = w::message<ProxyConfiguration>("ProxyConfiguration",
        w::oneof("configuration", &ProxyConfiguration::configuration,
                 {{proxy_configuration::ALLOW_ALL, "AllowAll"}, {proxy_configuration::ALLOW_LIST, "AllowList"}}));
    return info;
}

const w::MessageInfo& StaticImage::wire_info() {
    using M = StaticImage;
    static const auto info = w::message<M>("StaticImage",
        w::field(static_image::COMMAND, "command", &M::command),
        w::field(static_image::MOUNT_POINTS, "mount_points", &M::mount_points),
        w::field(static_image::OUTPUT_PATH, "output_path", &M::output_path),
        w::field(static_image::ENABLE_LOGS_ON_ERROR, "enable_logs_on_error", &M::enable_logs_on_error),
        w::field(static_image::ENABLE_LOGS_ON_SUCCESS, "enable_logs_on_success", &M::enable_logs_on_success),
        w::field(static_image::MINIMUM_CONTAINER_MEMORY_SIZE, "minimum_container_memory_size",
                 &M::minimum_container_memory_size),
        w::field(static_image::EXTRA_CHUNK_CACHE_SIZE_TO_AVAILABLE_MEMORY_RATIO,
                 "extra_chunk_cache_size_to_available_memory_ratio", &M::extra_chunk_cache_size_to_available_memory_ratio),
        w::field(static_image::PROXY_CONFIGURATION, "proxy_configuration", &M::proxy_configuration));
    return info;
}

const w::MessageInfo& ContainerWorkerConfiguration::wire_info() {
    static const auto info = w::message<ContainerWorkerConfiguration>("ContainerWorkerConfiguration",
        w::oneof("configuration", &ContainerWorkerConfiguration::configuration, {{container_worker_configuration::STATIC, "Static"}}));
    return info;
}

}  // namespace kelvo_container_worker_api::proto::compute_container
