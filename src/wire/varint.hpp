#pragma once
// The varint form of an integer, for callers that frame encoded bytes of their own (a
// length-delimited field's length, a buffer's length prefix) around what the engine wrote.
#include <bit>
#include <cstddef>
#include <cstdint>

#include "wire/message.hpp"

namespace zrc::wire {

// Seven bits a byte, and one byte for zero. The bytes for the highest set bit at LOG2 are
// (LOG2 + 7) / 7, computed as (9 * LOG2 + 73) / 64 (equal for every LOG2 below 64): a multiply-add
// and a shift in place of a division, as every frame asks this of each of its lengths.
constexpr std::size_t varint_size(std::uint64_t v) {
    const unsigned log2 = 63 ^ static_cast<unsigned>(std::countl_zero(v | 1));
    return (log2 * 9 + 73) / 64;
}

// Writes V at AT, which has room for varint_size(V) bytes, and returns the byte after it.
inline std::uint8_t* write_varint(std::uint8_t* at, std::uint64_t v) {
    for (; v >= 0x80; v >>= 7) *at++ = static_cast<std::uint8_t>(v | 0x80);
    *at++ = static_cast<std::uint8_t>(v);
    return at;
}

inline void append_varint(Bytes& out, std::uint64_t v) {
    std::uint8_t buffer[10];
    out.insert(out.end(), buffer, write_varint(buffer, v));
}

// The size of a length-delimited field of N bytes whose key takes one byte (numbers below 16),
// and of one with implicit presence, left out when empty.
constexpr std::size_t field_size(std::size_t n) { return 1 + varint_size(n) + n; }
constexpr std::size_t implicit_field_size(std::size_t n) { return n ? field_size(n) : 0; }

}  // namespace zrc::wire
