#pragma once
// Helpers shared by the engine's encoder, decoder and printer (not for message libraries).
#include <bit>
#include <cstring>

#include "wire/descriptor.hpp"
#include "wire/varint.hpp"

namespace zrc::wire::engine {

enum class WireType : std::uint8_t { Varint = 0, SixtyFourBit = 1, LengthDelimited = 2, StartGroup = 3, EndGroup = 4, ThirtyTwoBit = 5 };

inline WireType wire_type_of(Kind kind) {
    switch (kind) {
        case Kind::Float: return WireType::ThirtyTwoBit;
        case Kind::String:
        case Kind::Bytes:
        case Kind::Message: return WireType::LengthDelimited;
        default: return WireType::Varint;
    }
}

inline const void* member(const void* message, const FieldInfo& f) {
    return static_cast<const char*>(message) + f.offset;
}
inline void* member(void* message, const FieldInfo& f) { return static_cast<char*>(message) + f.offset; }

// Enums are stored as C++ enums over std::int32_t; read and written through their bytes.
inline std::int32_t load_enum(const void* p) {
    std::int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store_enum(void* p, std::int32_t v) { std::memcpy(p, &v, sizeof v); }

// The varint form of an integer value as proto3 writes it: negative 32-bit values sign-extended.
inline std::uint64_t varint_of(Kind kind, const void* p) {
    switch (kind) {
        case Kind::Bool: return *static_cast<const bool*>(p) ? 1 : 0;
        case Kind::Int32: return static_cast<std::uint64_t>(static_cast<std::int64_t>(*static_cast<const std::int32_t*>(p)));
        case Kind::Enum: return static_cast<std::uint64_t>(static_cast<std::int64_t>(load_enum(p)));
        case Kind::Uint32: return *static_cast<const std::uint32_t*>(p);
        case Kind::Int64: return static_cast<std::uint64_t>(*static_cast<const std::int64_t*>(p));
        case Kind::Uint64: return *static_cast<const std::uint64_t*>(p);
        default: return 0;
    }
}

bool is_default_message(const MessageInfo& info, const void* message);

// Whether a value equals its type's default (what implicit presence leaves out).
inline bool is_default(const Value& t, const void* p) {
    switch (t.kind) {
        case Kind::Float: return *static_cast<const float*>(p) == 0.0f;
        case Kind::String: return static_cast<const std::string*>(p)->empty();
        case Kind::Bytes: return static_cast<const Bytes*>(p)->empty();
        case Kind::Message: return is_default_message(t.message(), p);
        default: return varint_of(t.kind, p) == 0;
    }
}

}  // namespace zrc::wire::engine
