#pragma once
// Hexadecimal text of identifiers, hashes and pins: decoding (either case) with the decoder's
// error texts, and lower-case encoding.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "memory/bytes.hpp"

namespace zrc::codec {

class HexError : public std::exception {
public:
    explicit HexError(std::string text) : text_(std::move(text)) {}
    // "Invalid character 'g' at position 1", "Odd number of digits" or "Invalid string length".
    const std::string& text() const noexcept { return text_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
};

// Throws HexError. The length is checked before any digit.
memory::Bytes hex_decode(std::string_view text);
// Decodes into exactly OUT.size() bytes; a text of another (even) length fails with
// "Invalid string length".
void hex_decode_into(std::string_view text, std::span<std::uint8_t> out);

template <std::size_t N>
std::array<std::uint8_t, N> hex_decode_array(std::string_view text) {
    std::array<std::uint8_t, N> out{};
    hex_decode_into(text, out);
    return out;
}

std::string hex_encode(std::span<const std::uint8_t> bytes);

}  // namespace zrc::codec
