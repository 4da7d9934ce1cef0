#include "zrc/validation/container.hpp"

#include <cassert>
#include <cstdint>
#include <cstring>

#include "wire/varint.hpp"

namespace zrc::validation {

namespace {

// Tags (field number << 3 | wire type) of container_worker.hpp's messages.
constexpr std::uint8_t STATIC = 1 << 3 | 2;           // ContainerWorkerConfiguration.Static
constexpr std::uint8_t COMMAND = 1 << 3 | 2;          // StaticImage.command
constexpr std::uint8_t MOUNT_POINT = 2 << 3 | 2;      // StaticImage.mount_points
constexpr std::uint8_t OUTPUT_PATH = 3 << 3 | 2;      // StaticImage.output_path
constexpr std::uint8_t LOGS_ON_ERROR = 4 << 3 | 0;    // StaticImage.enable_logs_on_error
constexpr std::uint8_t LOGS_ON_SUCCESS = 5 << 3 | 0;  // StaticImage.enable_logs_on_success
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
                                           bool logs_on_success) {
    std::size_t image = field_size(OUTPUT.size()) + 2 + (logs_on_success ? 2 : 0);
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
    w.byte(LOGS_ON_ERROR);
    w.byte(1);
    if (logs_on_success) {
        w.byte(LOGS_ON_SUCCESS);
        w.byte(1);
    }
    assert(w.end() == out.data() + out.size());
    return out;
}

}  // namespace zrc::validation
