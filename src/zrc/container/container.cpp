#include "zrc/container/container.hpp"

#include <bit>
#include <cassert>
#include <cstdint>

#include "memory/bytes.hpp"
#include "messages/container_worker/container_worker.hpp"
#include "wire/frame.hpp"

namespace zrc::container {

namespace {

namespace cw = kelvo_container_worker_api::proto::compute_container;
namespace si = cw::static_image;
constexpr std::string_view OUTPUT = "/output";

using wire::field_size;

// A singular text field is left out when empty; an element of a repeated one never is.
std::size_t text_size(std::string_view text) { return wire::implicit_field_size(text.size()); }

// Inline in both loops over the mounts: a call costs more than the sum.
[[gnu::always_inline]] inline std::size_t mount_size(const Mount& m) {
    return text_size(m.path) + text_size(m.dependency);
}

}  // namespace

wire::Bytes encode_container_configuration(std::span<const std::string_view> command, std::span<const Mount> mounts,
                                           const ContainerSettings& settings) {
    wire::Bytes out;
    encode_container_configuration(out, command, mounts, settings);
    return out;
}

std::span<const std::uint8_t> thread_container_configuration(std::span<const std::string_view> command,
                                                             std::span<const Mount> mounts,
                                                             const ContainerSettings& settings) {
    wire::Bytes& buffer = memory::thread_buffer<struct ContainerConfiguration>();
    encode_container_configuration(buffer, command, mounts, settings);
    return buffer;
}

void encode_container_configuration(wire::Bytes& out, std::span<const std::string_view> command,
                                    std::span<const Mount> mounts, const ContainerSettings& settings) {
    const auto& memory = settings.minimum_memory_size;
    const auto& ratio = settings.extra_chunk_cache_size_to_available_memory_ratio;
    std::size_t image = field_size(OUTPUT.size()) + wire::implicit_varint_field_size(settings.logs_on_error) +
                        wire::implicit_varint_field_size(settings.logs_on_success) +
                        (memory ? wire::varint_field_size(*memory) : 0) + (ratio ? 5 : 0) +
                        (settings.allow_all_requests ? field_size(field_size(0)) : 0);
    for (std::string_view word : command) image += field_size(word.size());
    for (const Mount& m : mounts) image += field_size(mount_size(m));
    const std::size_t configuration = field_size(image);

    // Sized beforehand: growing the buffer field by field cost more than the bytes themselves.
    out.clear();
    wire::Cursor w = wire::Cursor::append(out, wire::varint_size(configuration) + configuration);
    w.varint(configuration);
    w.head(cw::container_worker_configuration::STATIC, image);
    for (std::string_view word : command) w.field(si::COMMAND, word);
    for (const Mount& m : mounts) {
        w.head(si::MOUNT_POINTS, mount_size(m));
        w.implicit(cw::mount_point::PATH, m.path);
        w.implicit(cw::mount_point::DEPENDENCY, m.dependency);
    }
    w.field(si::OUTPUT_PATH, OUTPUT);
    w.implicit_varint(si::ENABLE_LOGS_ON_ERROR, settings.logs_on_error);
    w.implicit_varint(si::ENABLE_LOGS_ON_SUCCESS, settings.logs_on_success);
    if (memory) w.varint_field(si::MINIMUM_CONTAINER_MEMORY_SIZE, *memory);
    if (ratio) w.fixed32_field(si::EXTRA_CHUNK_CACHE_SIZE_TO_AVAILABLE_MEMORY_RATIO, std::bit_cast<std::uint32_t>(*ratio));
    if (settings.allow_all_requests) {
        w.head(si::PROXY_CONFIGURATION, field_size(0));
        w.head(cw::proxy_configuration::ALLOW_ALL, 0);
    }
    assert(w.end() == out.data() + out.size());
}

}  // namespace zrc::container
