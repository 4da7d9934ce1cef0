#include "zrc/assets.hpp"

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>

#include "messages/static_content/static_content.hpp"
#include "zrc/error/error.hpp"

namespace zrc::assets {

namespace {

const Entry* find(std::string_view path) {
    const Entry* end = table + table_size;
    const Entry* it = std::lower_bound(table, end, path,
                                       [](const Entry& e, std::string_view p) { return e.path < p; });
    return it == end || it->path != path ? nullptr : it;
}

}  // namespace

std::string_view get(std::string_view path) {
    const Entry* entry = find(path);
    if (!entry) error::invariant_violated("missing embedded asset " + std::string(path));
    return entry->bytes;
}

std::span<const std::uint8_t> static_content_config(std::string_view path) {
    // Embedded files live as long as the process, so their address names them.
    static std::mutex mutex;
    static std::unordered_map<const char*, wire::Bytes> configs;
    const std::string_view content = get(path);
    const std::lock_guard lock(mutex);
    auto [it, added] = configs.try_emplace(content.data());
    if (added) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
        it->second = encode_static_content_worker_configuration(std::span(bytes, content.size()));
    }
    return it->second;  // the map's nodes stay where they are
}

}  // namespace zrc::assets
