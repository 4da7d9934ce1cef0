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
