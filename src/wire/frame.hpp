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
        if (!bytes.empty()) std::memcpy(at_, bytes.data(), bytes.size());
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
