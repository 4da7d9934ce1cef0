#include "zrc/assets.hpp"

#include <algorithm>
#include <string>

#include "zrc/error/error.hpp"

namespace zrc::assets {

std::string_view get(std::string_view path) {
    const Entry* end = table + table_size;
    const Entry* it = std::lower_bound(table, end, path,
                                       [](const Entry& e, std::string_view p) { return e.path < p; });
    if (it == end || it->path != path) error::invariant_violated("missing embedded asset " + std::string(path));
    return it->bytes;
}

}  // namespace zrc::assets
