#include "messages/container_worker/container_worker.hpp"

#include "wire/schema.hpp"

namespace kelvo_container_worker_api::proto::compute_container {

namespace w = zrc::wire;

const w::MessageInfo& MountPoint::wire_info() {
    static const auto info = w::message<MountPoint>("MountPoint",
        w::field(1, "path", &MountPoint::path),
        w::field(2, "dependency", &MountPoint::dependency));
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
        w::oneof("configuration", &ProxyConfiguration::configuration, {{1, "AllowAll"}, {2, "AllowList"}}));
    return info;
}

const w::MessageInfo& StaticImage::wire_info() {
    using M = StaticImage;
    static const auto info = w::message<M>("StaticImage",
        w::field(1, "command", &M::command),
        w::field(2, "mount_points", &M::mount_points),
        w::field(3, "output_path", &M::output_path),
        w::field(4, "enable_logs_on_error", &M::enable_logs_on_error),
        w::field(5, "enable_logs_on_success", &M::enable_logs_on_success),
        w::field(6, "minimum_container_memory_size", &M::minimum_container_memory_size),
        w::field(7, "extra_chunk_cache_size_to_available_memory_ratio", &M::extra_chunk_cache_size_to_available_memory_ratio),
        w::field(8, "proxy_configuration", &M::proxy_configuration));
    return info;
}

const w::MessageInfo& ContainerWorkerConfiguration::wire_info() {
    static const auto info = w::message<ContainerWorkerConfiguration>("ContainerWorkerConfiguration",
        w::oneof("configuration", &ContainerWorkerConfiguration::configuration, {{1, "Static"}}));
    return info;
}

}  // namespace kelvo_container_worker_api::proto::compute_container
