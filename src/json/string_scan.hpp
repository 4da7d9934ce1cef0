#pragma once
// Finding the end of the plain run of a JSON string: the first byte that a string cannot hold as
// it is (the quote, the backslash or a control character). Reading and writing both spend most of
// their time on this scan, so it looks at sixteen bytes per step where the processor has vectors
// of them, and at eight otherwise.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
#if defined(__SSE2__)
    const __m128i quotes = _mm_set1_epi8('"');
    const __m128i backslashes = _mm_set1_epi8('\\');
    const __m128i last_control = _mm_set1_epi8(0x1F);
    for (; i + 16 <= s.size(); i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + i));
        // A byte is a control character when the unsigned minimum with 0x1F leaves it unchanged.
        const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quotes), _mm_cmpeq_epi8(v, backslashes)),
                                           _mm_cmpeq_epi8(_mm_min_epu8(v, last_control), v));
        if (const int mask = _mm_movemask_epi8(stops)) {
            return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
        }
    }
#endif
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
