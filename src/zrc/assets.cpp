#include "zrc/assets.hpp"

#include <algorithm>
#include <string>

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

bool contains(std::string_view path) { return find(path) != nullptr; }

}  // namespace zrc::assets
