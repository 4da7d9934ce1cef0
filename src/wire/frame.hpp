#pragma once
// Hand framing: the few hot, fixed messages (configuration elements, user permissions, worker
// configurations) are written without the engine, in the bytes the engine writes for them. Every
// size is computed before the first byte, so a frame takes exactly its room in the buffer and
// writes each key, length and value in place: no length is patched afterwards and no part is
// copied twice. The field numbers are the named constants that the messages' declarations use
// (see messages/data_room/data_room.hpp); each framing is tested byte for byte against the engine.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "wire/message.hpp"
#include "wire/varint.hpp"

namespace zrc::wire {

// The one-byte key of field NUMBER: every hand-framed field has a number below 16.
constexpr std::uint8_t key(std::uint32_t number, std::uint8_t wire_type) {
    assert(number > 0 && number < 16);
    return static_cast<std::uint8_t>(number << 3 | wire_type);
}
constexpr std::uint8_t varint_key(std::uint32_t number) { return key(number, 0); }
constexpr std::uint8_t len_key(std::uint32_t number) { return key(number, 2); }
constexpr std::uint8_t fixed32_key(std::uint32_t number) { return key(number, 5); }

// The size of a varint field of value V, and of one with implicit presence, left out when zero.
constexpr std::size_t varint_field_size(std::uint64_t v) { return 1 + varint_size(v); }
constexpr std::size_t implicit_varint_field_size(std::uint64_t v) { return v ? varint_field_size(v) : 0; }

namespace detail {
template <std::size_t N>
void copy_word(std::uint8_t* to, const std::uint8_t* from) {
    std::memcpy(to, from, N);  // a fixed size: a load and a store
}
}  // namespace detail

// Copies the N bytes at FROM to TO. Most of what a frame copies is an id, a name or a path of
// some tens of bytes: those are copied as two words that overlap where N is no multiple of a
// word, without a library call; longer contents go to memcpy.
inline void copy_bytes(std::uint8_t* to, const void* from_bytes, std::size_t n) {
    const auto* from = static_cast<const std::uint8_t*>(from_bytes);
    if (n > 32) {
        std::memcpy(to, from, n);
    } else if (n >= 16) {
        detail::copy_word<16>(to, from);
        detail::copy_word<16>(to + n - 16, from + n - 16);
    } else if (n >= 8) {
        detail::copy_word<8>(to, from);
        detail::copy_word<8>(to + n - 8, from + n - 8);
    } else if (n >= 4) {
        detail::copy_word<4>(to, from);
        detail::copy_word<4>(to + n - 4, from + n - 4);
    } else if (n > 0) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    }
}

// Writes into room sized beforehand.
class Cursor {
public:
    explicit Cursor(std::uint8_t* at) : at_(at) {}
    // The SIZE bytes that OUT grows by at its end, left unset: the frame writes every one of them.
    static Cursor append(Bytes& out, std::size_t size) { return Cursor(out.grow_unset(size)); }

    std::uint8_t* end() const { return at_; }

    void byte(std::uint8_t b) { *at_++ = b; }
    void varint(std::uint64_t v) { at_ = write_varint(at_, v); }
    template <class Range>
    void raw(const Range& bytes) {
        copy_bytes(at_, bytes.data(), bytes.size());
        at_ += bytes.size();
    }

    // The key and length of a length-delimited field whose LENGTH bytes the caller writes next.
    void head(std::uint32_t number, std::size_t length) {
        byte(len_key(number));
        varint(length);
    }
    template <class Range>
    void field(std::uint32_t number, const Range& bytes) {
        head(number, bytes.size());
        raw(bytes);
    }
    // A field of implicit presence: left out when empty.
    template <class Range>
    void implicit(std::uint32_t number, const Range& bytes) {
        if (!bytes.empty()) field(number, bytes);
    }
    void varint_field(std::uint32_t number, std::uint64_t value) {
        byte(varint_key(number));
        varint(value);
    }
    void implicit_varint(std::uint32_t number, std::uint64_t value) {
        if (value) varint_field(number, value);
    }
    // A fixed32, least significant byte first.
    void fixed32_field(std::uint32_t number, std::uint32_t bits) {
        byte(fixed32_key(number));
        for (unsigned shift = 0; shift < 32; shift += 8) byte(static_cast<std::uint8_t>(bits >> shift));
    }

private:
    std::uint8_t* at_;
};

}  // namespace zrc::wire
