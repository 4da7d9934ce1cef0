#include "zrc/container/container.hpp"

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "wire/varint.hpp"

namespace zrc::container {

namespace {

// Tags (field number << 3 | wire type) of container_worker.hpp's messages.
constexpr std::uint8_t STATIC = 1 << 3 | 2;           // ContainerWorkerConfiguration.Static
constexpr std::uint8_t COMMAND = 1 << 3 | 2;          // StaticImage.command
constexpr std::uint8_t MOUNT_POINT = 2 << 3 | 2;      // StaticImage.mount_points
constexpr std::uint8_t OUTPUT_PATH = 3 << 3 | 2;      // StaticImage.output_path
constexpr std::uint8_t LOGS_ON_ERROR = 4 << 3 | 0;    // StaticImage.enable_logs_on_error
constexpr std::uint8_t LOGS_ON_SUCCESS = 5 << 3 | 0;  // StaticImage.enable_logs_on_success
constexpr std::uint8_t MEMORY_SIZE = 6 << 3 | 0;      // StaticImage.minimum_container_memory_size
constexpr std::uint8_t CACHE_RATIO = 7 << 3 | 5;      // StaticImage.extra_chunk_cache_size_to_available_memory_ratio
constexpr std::uint8_t PROXY = 8 << 3 | 2;            // StaticImage.proxy_configuration
constexpr std::uint8_t ALLOW_ALL = 1 << 3 | 2;        // ProxyConfiguration.AllowAll, an empty message
constexpr std::uint8_t PATH = 1 << 3 | 2;             // MountPoint.path
constexpr std::uint8_t DEPENDENCY = 2 << 3 | 2;       // MountPoint.dependency
constexpr std::string_view OUTPUT = "/output";

using wire::field_size;

// A singular text field is left out when empty; an element of a repeated one never is.
std::size_t text_size(std::string_view text) { return wire::implicit_field_size(text.size()); }

std::size_t mount_size(const Mount& m) { return text_size(m.path) + text_size(m.dependency); }

// Writes into a buffer sized beforehand: the sizes are known before the first byte, and growing
// the buffer field by field cost more than the bytes themselves.
class Writer {
public:
    explicit Writer(std::uint8_t* at) : at_(at) {}
    std::uint8_t* end() const { return at_; }

    void byte(std::uint8_t b) { *at_++ = b; }
    void varint(std::uint64_t v) { at_ = wire::write_varint(at_, v); }
    void varint_field(std::uint8_t tag, std::uint64_t v) {
        byte(tag);
        varint(v);
    }
    void length(std::uint8_t tag, std::size_t n) {
        byte(tag);
        varint(n);
    }
    void text(std::uint8_t tag, std::string_view text) {
        length(tag, text.size());
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
    }
    void text_unless_empty(std::uint8_t tag, std::string_view text) {
        if (!text.empty()) this->text(tag, text);
    }

private:
    std::uint8_t* at_;
};

}  // namespace

wire::Bytes encode_container_configuration(std::span<const std::string_view> command, std::span<const Mount> mounts,
                                           const ContainerSettings& settings) {
    const auto& memory = settings.minimum_memory_size;
    const auto& ratio = settings.extra_chunk_cache_size_to_available_memory_ratio;
    std::size_t image = field_size(OUTPUT.size()) + (settings.logs_on_error ? 2 : 0) +
                        (settings.logs_on_success ? 2 : 0) + (memory ? 1 + wire::varint_size(*memory) : 0) +
                        (ratio ? 5 : 0) + (settings.allow_all_requests ? 4 : 0);
    for (std::string_view word : command) image += field_size(word.size());
    for (const Mount& m : mounts) image += field_size(mount_size(m));
    const std::size_t configuration = field_size(image);

    wire::Bytes out(wire::varint_size(configuration) + configuration);
    Writer w(out.data());
    w.varint(configuration);
    w.length(STATIC, image);
    for (std::string_view word : command) w.text(COMMAND, word);
    for (const Mount& m : mounts) {
        w.length(MOUNT_POINT, mount_size(m));
        w.text_unless_empty(PATH, m.path);
        w.text_unless_empty(DEPENDENCY, m.dependency);
    }
    w.text(OUTPUT_PATH, OUTPUT);
    if (settings.logs_on_error) w.varint_field(LOGS_ON_ERROR, 1);
    if (settings.logs_on_success) w.varint_field(LOGS_ON_SUCCESS, 1);
    if (memory) w.varint_field(MEMORY_SIZE, *memory);
    if (ratio) {  // a fixed32, least significant byte first
        w.byte(CACHE_RATIO);
        const auto bits = std::bit_cast<std::uint32_t>(*ratio);
        for (unsigned shift = 0; shift < 32; shift += 8) w.byte(static_cast<std::uint8_t>(bits >> shift));
    }
    if (settings.allow_all_requests) {
        w.length(PROXY, 2);
        w.length(ALLOW_ALL, 0);
    }
    assert(w.end() == out.data() + out.size());
    return out;
}

}  // namespace zrc::container
