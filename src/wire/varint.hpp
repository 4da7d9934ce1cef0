#pragma once
// The varint form of an integer, for callers that frame encoded bytes of their own (a
// length-delimited field's length, a buffer's length prefix) around what the engine wrote.
#include <bit>
#include <cstddef>
#include <cstdint>

#include "wire/message.hpp"

namespace zrc::wire {

// Seven bits a byte, and one byte for zero.
constexpr std::size_t varint_size(std::uint64_t v) { return (static_cast<std::size_t>(std::bit_width(v | 1)) + 6) / 7; }

inline void append_varint(Bytes& out, std::uint64_t v) {
    for (; v >= 0x80; v >>= 7) out.push_back(static_cast<std::uint8_t>(v | 0x80));
    out.push_back(static_cast<std::uint8_t>(v));
}

}  // namespace zrc::wire
