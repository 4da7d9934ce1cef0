#pragma once
// Configuration of the static content worker, whose result is the content it holds: the scripts,
// packages and files that other nodes mount.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "wire/message.hpp"

namespace zrc::static_content_worker {

struct EmptyContent {
    ZRC_WIRE_MESSAGE(EmptyContent);
};

// The field numbers that the configuration's hand framing writes.
namespace static_content {
inline constexpr std::uint32_t CONTENT = 1;
}  // namespace static_content

struct StaticContent {
    wire::Bytes content;
    ZRC_WIRE_MESSAGE(StaticContent);
};

namespace static_content_worker_configuration {
inline constexpr std::uint32_t EMPTY = 1, CONTENT = 2;
// Cases Empty (1), Content (2).
using Configuration = std::variant<std::monostate, EmptyContent, StaticContent>;
}  // namespace static_content_worker_configuration

struct StaticContentWorkerConfiguration {
    static_content_worker_configuration::Configuration configuration;
    ZRC_WIRE_MESSAGE(StaticContentWorkerConfiguration);
};

}  // namespace zrc::static_content_worker

namespace zrc {

// The configuration, length-delimited: the bytes of a static node's `config`.
wire::Bytes encode_static_content_worker_configuration(const static_content_worker::StaticContentWorkerConfiguration& c);
// The same for the usual case, a configuration holding CONTENT.
wire::Bytes encode_static_content_worker_configuration(std::span<const std::uint8_t> content);
// What that encoding holds before the content, for a content of SIZE bytes: a writer that copies
// the content where it goes frames it with these bytes. Held in place (three lengths and two
// keys at most), as a room frames some thousand contents.
struct StaticContentHead {
    std::array<std::uint8_t, 32> bytes;
    std::size_t size;
    operator std::span<const std::uint8_t>() const { return {bytes.data(), size}; }
};
StaticContentHead static_content_worker_configuration_head(std::size_t size);

}  // namespace zrc
