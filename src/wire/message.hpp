#pragma once
// The proto3 wire engine: what a message library's public header needs.
//
// A message is a plain struct plus one declaration of its fields. In the header:
//
//     struct ComputeNodeProtocol {
//         std::uint32_t version = 0;
//         ZRC_WIRE_MESSAGE(ComputeNodeProtocol);   // equality, and the hook to its declaration
//     };
//
// and in the library's .cpp (see wire/schema.hpp for every field form):
//
//     const zrc::wire::MessageInfo& ComputeNodeProtocol::wire_info() {
//         static const auto info = zrc::wire::message<ComputeNodeProtocol>("ComputeNodeProtocol",
//             zrc::wire::field(1, "version", &ComputeNodeProtocol::version));
//         return info;
//     }
//
// Member types choose the field form: scalars (bool, std::int32_t, std::uint32_t, std::int64_t,
// std::uint64_t, float, std::string, Bytes, an enum over std::int32_t) have implicit presence;
// std::optional<scalar> is a proto3 optional scalar; std::optional<Message> (or Boxed<Message>
// where a message nests itself) is a message field; std::vector<std::string | Bytes | Message> is
// repeated; std::map<K, V> is a map; std::variant<std::monostate, ...> is a oneof.
// Equality and deep copy are the struct's own; encoding, decoding and both diagnostic forms are
// the generic entry points below.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "memory/bytes.hpp"
#include "wire/decode_error.hpp"

namespace zrc::wire {

// Large encodings come from the call's memory blocks (memory/blocks.hpp).
using Bytes = memory::Bytes;

// The bytes of TEXT. Copying through byte pointers moves the block at once, where an element-wise
// conversion from char would copy it one byte at a time.
inline Bytes to_bytes(std::string_view text) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    return Bytes(data, data + text.size());
}

struct MessageInfo;

#define ZRC_WIRE_MESSAGE(T)                \
    bool operator==(const T&) const = default; \
    static const ::zrc::wire::MessageInfo& wire_info()

// An optional message held through a pointer, for a message that contains itself. Behaves like
// std::optional: absent or present, copied deeply, compared by content.
template <class T>
class Boxed {
public:
    Boxed() = default;
    Boxed(const T& value) : p_(std::make_unique<T>(value)) {}
    Boxed(T&& value) : p_(std::make_unique<T>(std::move(value))) {}
    Boxed(const Boxed& other) : p_(other.p_ ? std::make_unique<T>(*other.p_) : nullptr) {}
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed& other) {
        if (this != &other) p_ = other.p_ ? std::make_unique<T>(*other.p_) : nullptr;
        return *this;
    }
    Boxed& operator=(Boxed&&) noexcept = default;

    explicit operator bool() const noexcept { return p_ != nullptr; }
    bool has_value() const noexcept { return p_ != nullptr; }
    T& operator*() noexcept { return *p_; }
    const T& operator*() const noexcept { return *p_; }
    T* operator->() noexcept { return p_.get(); }
    const T* operator->() const noexcept { return p_.get(); }
    T& emplace() {
        p_ = std::make_unique<T>();
        return *p_;
    }
    void reset() noexcept { p_.reset(); }

    bool operator==(const Boxed& other) const {
        return p_ && other.p_ ? *p_ == *other.p_ : p_ == other.p_;
    }

private:
    std::unique_ptr<T> p_;
};

namespace detail {
std::size_t encoded_len(const MessageInfo& info, const void* message);
void encode_fields(const MessageInfo& info, const void* message, Bytes& out);
Bytes encode_length_delimited(const MessageInfo& info, const void* message);
void encode_length_delimited(const MessageInfo& info, const void* message, Bytes& out);
bool encodes_length_delimited_to(const MessageInfo& info, const void* message, std::span<const std::uint8_t> expected);
void decode_length_delimited(const MessageInfo& info, void* message, std::span<const std::uint8_t> in);
std::string debug(const MessageInfo& info, const void* message, bool pretty);
}  // namespace detail

// Exact size of the encoding, without length prefix.
template <class M>
std::size_t encoded_len(const M& message) {
    return detail::encoded_len(M::wire_info(), &message);
}

// Appends the encoding, without length prefix.
template <class M>
void encode_fields(const M& message, Bytes& out) {
    detail::encode_fields(M::wire_info(), &message, out);
}

// The varint of the encoded length, then the encoding, in a buffer of exactly that size.
template <class M>
Bytes encode_length_delimited(const M& message) {
    return detail::encode_length_delimited(M::wire_info(), &message);
}
// The same into OUT, in place of what it held and in the room it has: a caller that encodes one
// message after another into one buffer allocates none for each.
template <class M>
void encode_length_delimited(const M& message, Bytes& out) {
    detail::encode_length_delimited(M::wire_info(), &message, out);
}

// Whether EXPECTED starts with the length-delimited encoding of MESSAGE: then decoding EXPECTED
// gives MESSAGE back, as the decoder reads no further. Compares without building the bytes.
template <class M>
bool encodes_length_delimited_to(const M& message, std::span<const std::uint8_t> expected) {
    return detail::encodes_length_delimited_to(M::wire_info(), &message, expected);
}

// Reads a varint length and decodes that many following bytes (later bytes are not examined).
// Throws DecodeError.
template <class M>
M decode_length_delimited(std::span<const std::uint8_t> in) {
    M message{};
    detail::decode_length_delimited(M::wire_info(), &message, in);
    return message;
}

// The single-line diagnostic form: `Name { field: value, ... }`.
template <class M>
std::string debug(const M& message) {
    return detail::debug(M::wire_info(), &message, false);
}

// The multi-line diagnostic form: one field per line, four spaces per level.
template <class M>
std::string debug_pretty(const M& message) {
    return detail::debug(M::wire_info(), &message, true);
}

}  // namespace zrc::wire
