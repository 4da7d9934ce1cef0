#pragma once
// Frozen scripts and package archives, embedded from assets/ at build time.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zrc::assets {

struct Entry {
    std::string_view path;   // relative to assets/, '/'-separated
    std::string_view bytes;  // the file's exact content
};

// The generated table, sorted by path; ends with an empty entry.
extern const Entry table[];
extern const std::size_t table_size;

// The content of the asset at PATH; a missing asset is a violated invariant (the build embeds
// every file a compiler names).
std::string_view get(std::string_view path);

// The configuration of a static content worker holding the asset at PATH, length-delimited (the
// `config` of a node that serves it). Encoded once per process: package archives and scripts are
// most of a room's bytes, and every compile of a room places the same ones.
std::span<const std::uint8_t> static_content_config(std::string_view path);

}  // namespace zrc::assets
