#include "codec/hex.hpp"

#include "text/quote.hpp"

namespace zrc::codec {
namespace {

// The value of the digit at INDEX. A byte that is no digit is reported as the character of that
// byte's value (a byte of a multi-byte character stands for itself).
std::uint8_t digit(std::string_view text, std::size_t index) {
    const auto c = static_cast<unsigned char>(text[index]);
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    throw HexError("Invalid character " + text::char_quoted(c) + " at position " + std::to_string(index));
}

void check_even(std::string_view text) {
    if (text.size() % 2 != 0) throw HexError("Odd number of digits");
}

void decode(std::string_view text, std::uint8_t* out) {
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const std::uint8_t high = digit(text, i);
        out[i / 2] = static_cast<std::uint8_t>(high << 4 | digit(text, i + 1));
    }
}

}  // namespace

std::vector<std::uint8_t> hex_decode(std::string_view text) {
    check_even(text);
    std::vector<std::uint8_t> out(text.size() / 2);
    decode(text, out.data());
    return out;
}

void hex_decode_into(std::string_view text, std::span<std::uint8_t> out) {
    check_even(text);
    if (text.size() / 2 != out.size()) throw HexError("Invalid string length");
    decode(text, out.data());
}

std::string hex_encode(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

}  // namespace zrc::codec
