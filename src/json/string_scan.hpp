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

#if defined(__SSE2__)
// A mask of the stop bytes among the sixteen at P, bit K for byte K.
inline unsigned string_stops16(const char* p) noexcept {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // A byte is a control character when the unsigned minimum with 0x1F leaves it unchanged.
    const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                                       _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v));
    return static_cast<unsigned>(_mm_movemask_epi8(stops));
}
#endif

// The position of the first stop byte in S at or after FROM, or S.size() when there is none.
inline std::size_t find_string_stop(std::string_view s, std::size_t from) noexcept {
    std::size_t i = from;
#if defined(__SSE2__)
    if (s.size() >= 16) {
        for (; i + 16 <= s.size(); i += 16) {
            if (const unsigned mask = string_stops16(s.data() + i)) return i + static_cast<std::size_t>(std::countr_zero(mask));
        }
        if (i == s.size()) return i;
        // The last sixteen bytes, less those before I: no narrower loop (and no registers for
        // one) on the way.
        const std::size_t last = s.size() - 16;
        const unsigned mask = string_stops16(s.data() + last) >> (i - last);
        return mask ? i + static_cast<std::size_t>(std::countr_zero(mask)) : s.size();
    }
#else
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    // The high bit of every byte of X below N (for N <= 0x80). A borrow can flag bytes above a
    // flagged one as well, never below, so the lowest flag is exact.
    constexpr auto below = [](std::uint64_t x, std::uint64_t n) { return (x - n * ones) & ~x & highs; };
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= s.size(); i += 8) {
            std::uint64_t word;
            std::memcpy(&word, s.data() + i, 8);
            const std::uint64_t stops = below(word, 0x20) | below(word ^ ('"' * ones), 1) | below(word ^ ('\\' * ones), 1);
            if (stops) return i + static_cast<std::size_t>(std::countr_zero(stops)) / 8;
        }
    }
#endif
    while (i < s.size() && !is_string_stop(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

}  // namespace zrc::json
