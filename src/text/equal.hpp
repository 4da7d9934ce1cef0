#pragma once
// Equality of two short texts (keys, member names, node ids) without a library call per compare.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zrc::text {

namespace detail {
template <class Word>
bool same_word(const char* a, const char* b) noexcept {
    Word x;
    Word y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x == y;
}
}  // namespace detail

// Whole words, the last of them overlapping the one before where the length is no multiple of a
// word. Inlined into each search loop: most compares end at the length.
[[gnu::always_inline]] inline bool same_text(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            if (!detail::same_word<std::uint64_t>(x + i, y + i)) return false;
        }
        return detail::same_word<std::uint64_t>(x + n - 8, y + n - 8);
    }
    if (n >= 4) return detail::same_word<std::uint32_t>(x, y) && detail::same_word<std::uint32_t>(x + n - 4, y + n - 4);
    if (n >= 2) return detail::same_word<std::uint16_t>(x, y) && detail::same_word<std::uint16_t>(x + n - 2, y + n - 2);
    return n == 0 || *x == *y;
}

}  // namespace zrc::text
