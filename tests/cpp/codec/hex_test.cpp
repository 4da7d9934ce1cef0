#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/hex.hpp"

namespace codec = zrc::codec;

namespace {

std::string error_of(std::string_view text) {
    try {
        codec::hex_decode(text);
    } catch (const codec::HexError& e) {
        return e.text();
    }
    return "ok";
}

TEST(Hex, DecodesEitherCaseAndEncodesLowerCase) {
    EXPECT_EQ(codec::hex_decode("00fFaB"), (std::vector<std::uint8_t>{0x00, 0xFF, 0xAB}));
    EXPECT_EQ(codec::hex_decode(""), std::vector<std::uint8_t>{});
    const std::vector<std::uint8_t> bytes{0x01, 0xAB, 0xFF};
    EXPECT_EQ(codec::hex_encode(bytes), "01abff");
}

TEST(Hex, Errors) {
    EXPECT_EQ(error_of("abc"), "Odd number of digits");
    EXPECT_EQ(error_of("0g"), "Invalid character 'g' at position 1");
    EXPECT_EQ(error_of("g0 "), "Odd number of digits");  // the length is checked first
    EXPECT_EQ(error_of("0\n"), R"(Invalid character '\n' at position 1)");
    EXPECT_EQ(error_of("'0"), R"(Invalid character '\'' at position 0)");
    // A byte of a multi-byte character is reported as the character of that byte's value.
    EXPECT_EQ(error_of("00\xc3\xa9"), "Invalid character '\xc3\x83' at position 2");
    EXPECT_EQ(error_of("\x85" "0"), R"(Invalid character '\u{85}' at position 0)");
}

// Every byte, as either digit of a pair: the digits of either case decode to their value, any
// other byte fails at its own position.
TEST(Hex, EveryByte) {
    const std::string digits = "0123456789abcdef";
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const auto at = digits.find(static_cast<char>(b >= 'A' && b <= 'F' ? b - 'A' + 'a' : b));
        const bool digit = at != std::string::npos;
        const std::string high{c, '0'};
        const std::string low{'0', c};
        if (digit) {
            EXPECT_EQ(codec::hex_decode(high), std::vector<std::uint8_t>{static_cast<std::uint8_t>(at << 4)}) << b;
            EXPECT_EQ(codec::hex_decode(low), std::vector<std::uint8_t>{static_cast<std::uint8_t>(at)}) << b;
        } else {
            EXPECT_TRUE(error_of(high).ends_with("at position 0")) << b;
            EXPECT_TRUE(error_of(low).ends_with("at position 1")) << b;
        }
    }
    // Both digits of a pair invalid: the first is reported.
    EXPECT_EQ(error_of("00xy"), "Invalid character 'x' at position 2");
}

TEST(Hex, FixedLength) {
    EXPECT_EQ((codec::hex_decode_array<2>("abcd")), (std::array<std::uint8_t, 2>{0xAB, 0xCD}));
    auto error = [](std::string_view text) -> std::string {
        try {
            codec::hex_decode_array<2>(text);
        } catch (const codec::HexError& e) {
            return e.text();
        }
        return "ok";
    };
    EXPECT_EQ(error("abcdef"), "Invalid string length");
    EXPECT_EQ(error("abc"), "Odd number of digits");
    EXPECT_EQ(error("zz"), "Invalid string length");
    EXPECT_EQ(error("abzz"), "Invalid character 'z' at position 2");
}

}  // namespace
