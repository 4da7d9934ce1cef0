#include "codec/hex.hpp"

#include "text/quote.hpp"

namespace zrc::codec {
namespace {

constexpr std::uint8_t no_digit = 0xFF;

// The value of each byte as a digit of either case, or no_digit: identifiers and pins are decoded
// for every commit, and one look-up a digit is cheaper than a chain of range tests.
constexpr auto digit_values = [] {
    std::array<std::uint8_t, 256> values{};
    values.fill(no_digit);
    for (int i = 0; i < 10; ++i) values['0' + i] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < 6; ++i) {
        values['a' + i] = static_cast<std::uint8_t>(10 + i);
        values['A' + i] = static_cast<std::uint8_t>(10 + i);
    }
    return values;
}();

std::uint8_t value_of(char c) { return digit_values[static_cast<unsigned char>(c)]; }

// A byte that is no digit is reported as the character of that byte's value (a byte of a
// multi-byte character stands for itself).
[[noreturn]] void fail_at(std::string_view text, std::size_t index) {
    throw HexError("Invalid character " + text::char_quoted(static_cast<unsigned char>(text[index])) +
                   " at position " + std::to_string(index));
}

void check_even(std::string_view text) {
    if (text.size() % 2 != 0) throw HexError("Odd number of digits");
}

void decode(std::string_view text, std::uint8_t* out) {
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const std::uint8_t high = value_of(text[i]);
        const std::uint8_t low = value_of(text[i + 1]);
        if (high == no_digit) fail_at(text, i);
        if (low == no_digit) fail_at(text, i + 1);
        out[i / 2] = static_cast<std::uint8_t>(high << 4 | low);
    }
}

}  // namespace

memory::Bytes hex_decode(std::string_view text) {
    check_even(text);
    memory::Bytes out(text.size() / 2);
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
    std::string out(bytes.size() * 2, '\0');
    char* at = out.data();
    for (const std::uint8_t b : bytes) {
        *at++ = digits[b >> 4];
        *at++ = digits[b & 0xF];
    }
    return out;
}

}  // namespace zrc::codec
