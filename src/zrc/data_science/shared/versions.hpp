#pragma once
// The thirteen data science schema versions, v4 to v16, in the order of the versioned room and
// commit documents and of the commit compile context (index 0 is v4). A version whose compiler
// has not landed yet holds a NotBuilt placeholder in all three unions: reading a document of it
// fails, so no placeholder is ever compiled. A version plugs in by replacing its placeholder in
// the three unions with its own types.
#include <cstddef>
#include <string>
#include <string_view>

#include "json/json.hpp"

namespace zrc::data_science::shared {

inline constexpr std::string_view version_keys[] = {"v4", "v5",  "v6",  "v7",  "v8",  "v9", "v10",
                                                    "v11", "v12", "v13", "v14", "v15", "v16"};
inline constexpr std::size_t version_count = std::size(version_keys);

// "data science version vN is not built yet".
std::string not_built_text(std::size_t index);

template <std::size_t Index>
struct NotBuilt {
    static_assert(Index < version_count);
    bool operator==(const NotBuilt&) const = default;
};

template <class T>
inline constexpr bool is_not_built = false;
template <std::size_t Index>
inline constexpr bool is_not_built<NotBuilt<Index>> = true;

// Reading a document of an unbuilt version fails with a reader error (no position).
[[noreturn]] void fail_not_built(std::size_t index);

template <std::size_t Index>
void json_read(json::Source&, NotBuilt<Index>&) {
    fail_not_built(Index);
}

template <std::size_t Index>
void json_write(json::Writer&, const NotBuilt<Index>&) {
    fail_not_built(Index);
}

}  // namespace zrc::data_science::shared
