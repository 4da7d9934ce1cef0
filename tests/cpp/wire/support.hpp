#pragma once
// Small helpers for byte-exact wire tests.
#include <cstdio>
#include <initializer_list>
#include <string>

#include "wire/message.hpp"

namespace wire_test {

inline zrc::wire::Bytes bytes(std::initializer_list<int> values) {
    zrc::wire::Bytes out;
    for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

inline zrc::wire::Bytes bytes(std::string_view text) { return zrc::wire::Bytes(text.begin(), text.end()); }

inline zrc::wire::Bytes concat(std::initializer_list<zrc::wire::Bytes> parts) {
    zrc::wire::Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline std::string hex(const zrc::wire::Bytes& b) {
    std::string out;
    char buf[4];
    for (auto c : b) {
        std::snprintf(buf, sizeof buf, "%02x ", c);
        out += buf;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

// The text of the decode error of IN, or "ok".
template <class M>
std::string decode_error(const zrc::wire::Bytes& in) {
    try {
        zrc::wire::decode_length_delimited<M>(in);
        return "ok";
    } catch (const zrc::wire::DecodeError& e) {
        return e.text();
    }
}

// Length-delimited form of a message body.
inline zrc::wire::Bytes framed(const zrc::wire::Bytes& body) {
    zrc::wire::Bytes out;
    std::uint64_t n = body.size();
    while (n >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(n | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace wire_test

#include <gtest/gtest.h>

namespace wire_test {

// M encodes to exactly BODY (plus its length prefix) and BODY decodes back to M.
template <class M>
void expect_encoding(const M& message, const zrc::wire::Bytes& body) {
    EXPECT_EQ(hex(zrc::wire::encode_length_delimited(message)), hex(framed(body)));
    EXPECT_EQ(zrc::wire::decode_length_delimited<M>(framed(body)), message) << zrc::wire::debug(message);
}

}  // namespace wire_test
