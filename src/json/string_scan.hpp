#pragma once
// Finding the end of the plain run of a JSON string: the first byte that a string cannot hold as
// it is (the quote, the backslash or a control character). Reading and writing both spend most of
// their time on this scan, so it looks at eight bytes per step.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zrc::json {

// Whether byte C ends a plain run.
constexpr bool is_string_stop(unsigned char c) noexcept { return c < 0x20 || c == '"' || c == '\\'; }

// The position of the first stop byte in S at or after FROM, or S.size() when there is none.
inline std::size_t find_string_stop(std::string_view s, std::size_t from) noexcept {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    // The high bit of every byte of X below N (for N <= 0x80). A borrow can flag bytes above a
    // flagged one as well, never below, so the lowest flag is exact.
    constexpr auto below = [](std::uint64_t x, std::uint64_t n) { return (x - n * ones) & ~x & highs; };
    std::size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= s.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, s.data() + i, 8);
            const std::uint64_t stops = below(word, 0x20) | below(word ^ ('"' * ones), 1) | below(word ^ ('\\' * ones), 1);
            if (stops) return i + static_cast<std::size_t>(std::countr_zero(stops)) / 8;
        }
    }
    while (i < s.size() && !is_string_stop(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

}  // namespace zrc::json
