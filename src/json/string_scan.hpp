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

namespace detail {

template <class Word>
Word load_word(const char* p) noexcept {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

template <class Word>
void store_word(char* p, Word w) noexcept {
    std::memcpy(p, &w, sizeof w);
}

// The high bit of every byte of X that is a stop byte. A borrow can flag bytes above a flagged
// one as well, never below: a word has a flag exactly when it has a stop byte.
constexpr std::uint64_t word_stops(std::uint64_t x) noexcept {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    constexpr auto below = [](std::uint64_t w, std::uint64_t n) { return (w - n * ones) & ~w & highs; };
    return below(x, 0x20) | below(x ^ ('"' * ones), 1) | below(x ^ ('\\' * ones), 1);
}

}  // namespace detail

#if defined(__SSE2__)
// A mask of the stop bytes among the sixteen of V, bit K for byte K.
inline unsigned string_stops(__m128i v) noexcept {
    // A byte is a control character when the unsigned minimum with 0x1F leaves it unchanged.
    const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                                       _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v));
    return static_cast<unsigned>(_mm_movemask_epi8(stops));
}

// The same for the sixteen bytes at P.
inline unsigned string_stops16(const char* p) noexcept {
    return string_stops(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// The length of the plain string text at P when its closing quote is among the sixteen bytes
// there (and no other stop byte before it), or -1. The quote is known from the masks, without
// loading the byte found: most strings a reader meets are short, and end here.
inline int plain_text16(const char* p) noexcept {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('"'))));
    const __m128i others = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\\')), _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v));
    const unsigned stops = quotes | static_cast<unsigned>(_mm_movemask_epi8(others));
    return (stops & (0u - stops) & quotes) ? std::countr_zero(stops) : -1;
}
#endif

namespace detail {

// Whether the words A and B, every byte of them a byte of a string, hold a stop byte. The
// writer's short strings are looked at so: where the processor has vectors, as one vector, which
// takes fewer instructions than the words' arithmetic and no registers for its constants.
inline bool words_have_stop(std::uint64_t a, std::uint64_t b) noexcept {
#if defined(__SSE2__)
    return string_stops(_mm_set_epi64x(static_cast<long long>(b), static_cast<long long>(a))) != 0;
#else
    return (word_stops(a) | word_stops(b)) != 0;
#endif
}

}  // namespace detail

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
    // The lowest flag of a word is exact (see word_stops): the first stop byte where the first
    // byte is the lowest.
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= s.size(); i += 8) {
            const std::uint64_t stops = detail::word_stops(detail::load_word<std::uint64_t>(s.data() + i));
            if (stops) return i + static_cast<std::size_t>(std::countr_zero(stops)) / 8;
        }
    }
#endif
    while (i < s.size() && !is_string_stop(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

// Whether S holds a stop byte. The writer asks it of every string, most of them a few bytes
// long: those are looked at in two overlapping words rather than byte by byte.
inline bool has_string_stop(std::string_view s) noexcept {
    const std::size_t n = s.size();
    const char* p = s.data();
    if (n >= 16) return find_string_stop(s, 0) < n;
    if (n >= 8) return detail::words_have_stop(detail::load_word<std::uint64_t>(p), detail::load_word<std::uint64_t>(p + n - 8));
    if (n >= 4) {
        // Both halves in one word: every byte of it is one of S.
        const std::uint64_t w = detail::load_word<std::uint32_t>(p) | std::uint64_t{detail::load_word<std::uint32_t>(p + n - 4)} << 32;
        return detail::words_have_stop(w, w);
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (is_string_stop(static_cast<unsigned char>(p[i]))) return true;
    }
    return false;
}

// Copies S to OUT when it holds no stop byte (true); otherwise false, with OUT's bytes left
// unspecified. One pass where a scan and then a copy would take two: the writer's plain strings.
// OUT has room for S and sixteen bytes more (blocks are stored whole).
[[gnu::always_inline]] inline bool copy_plain_text(char* out, std::string_view s) noexcept {
    const std::size_t n = s.size();
    const char* p = s.data();
    if (n >= 16) {
#if defined(__SSE2__)
        // Blocks of sixteen, the last one ending at the end of S (overlapping the one before).
        std::size_t i = 0;
        for (; i + 16 < n; i += 16) {
            if (string_stops16(p + i)) return false;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
        }
        if (string_stops16(p + n - 16)) return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n - 16), _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16)));
        return true;
#else
        if (find_string_stop(s, 0) < n) return false;
        std::memcpy(out, p, n);
        return true;
#endif
    }
    if (n >= 8) {
        const auto a = detail::load_word<std::uint64_t>(p);
        const auto b = detail::load_word<std::uint64_t>(p + n - 8);
        if (detail::words_have_stop(a, b)) return false;
        detail::store_word(out, a);
        detail::store_word(out + n - 8, b);
        return true;
    }
    if (n >= 4) {
        const auto a = detail::load_word<std::uint32_t>(p);
        const auto b = detail::load_word<std::uint32_t>(p + n - 4);
        // Both halves in one word: every byte of it is one of S.
        const std::uint64_t w = a | std::uint64_t{b} << 32;
        if (detail::words_have_stop(w, w)) return false;
        detail::store_word(out, a);
        detail::store_word(out + n - 4, b);
        return true;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (is_string_stop(static_cast<unsigned char>(p[i]))) return false;
        out[i] = p[i];
    }
    return true;
}

// Copies S to OUT: short texts (names, keys, most values) in two overlapping words rather than
// by a library call.
inline void copy_text(char* out, std::string_view s) noexcept {
    const std::size_t n = s.size();
    const char* p = s.data();
    if (n > 16) {
        std::memcpy(out, p, n);
    } else if (n >= 8) {
        const auto a = detail::load_word<std::uint64_t>(p);
        const auto b = detail::load_word<std::uint64_t>(p + n - 8);
        detail::store_word(out, a);
        detail::store_word(out + n - 8, b);
    } else if (n >= 4) {
        const auto a = detail::load_word<std::uint32_t>(p);
        const auto b = detail::load_word<std::uint32_t>(p + n - 4);
        detail::store_word(out, a);
        detail::store_word(out + n - 4, b);
    } else if (n > 0) {
        // One to three bytes: the first, the middle and the last (some of them the same).
        const char a = p[0];
        const char b = p[n / 2];
        const char c = p[n - 1];
        out[0] = a;
        out[n / 2] = b;
        out[n - 1] = c;
    }
}

}  // namespace zrc::json
