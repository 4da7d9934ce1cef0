#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/base64.hpp"

namespace codec = zrc::codec;
using Bytes = std::vector<std::uint8_t>;

namespace {

std::string error_of(std::string_view text) {
    try {
        codec::base64_decode(text);
    } catch (const codec::Base64Error& e) {
        return e.text();
    }
    return "ok";
}

TEST(Base64, PaddingIsOptional) {
    EXPECT_EQ(codec::base64_decode("AA=="), Bytes{0});
    EXPECT_EQ(codec::base64_decode("AA"), Bytes{0});
    EXPECT_EQ(codec::base64_decode("AA="), Bytes{0});
    EXPECT_EQ(codec::base64_decode(""), Bytes{});
    EXPECT_EQ(codec::base64_decode("aGVsbG8gd29ybGQ"), (Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}));
    EXPECT_EQ(codec::base64_decode("aGVsbG8gd29ybGQ="), codec::base64_decode("aGVsbG8gd29ybGQ"));
    EXPECT_EQ(codec::base64_decode("+/+/"), (Bytes{0xFB, 0xFF, 0xBF}));
    EXPECT_EQ(codec::base64_decode("AAECAwQFBgcICQ=="), (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(codec::base64_decode("AAECAwQFBgcICQo"), (Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(Base64, Errors) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"A", "Encoded text cannot have a 6-bit remainder."},
        {"AAAAA", "Encoded text cannot have a 6-bit remainder."},
        {"AAAA\n", "Invalid byte 10, offset 4."},           // a stray last byte is named
        {"A AAA", "Encoded text cannot have a 6-bit remainder."},
        {"AA A", "Invalid byte 32, offset 2."},
        {"AB==", "Invalid last symbol 66, offset 1."},
        {"AAB=", "Invalid last symbol 66, offset 2."},
        {"AAAAAAB", "Invalid last symbol 66, offset 6."},
        {"A===", "Invalid byte 61, offset 1."},
        {"AA=A", "Invalid byte 61, offset 2."},
        {"AA==AA==", "Invalid byte 61, offset 2."},
        {"AA==AAAAAAAA", "Invalid byte 61, offset 2."},
        {"AAAAA===", "Invalid byte 61, offset 5."},
        {"AAAA-_AA", "Invalid byte 45, offset 4."},
        {"AAAAAAAA\nAAAAAAA", "Invalid byte 10, offset 8."},
        {"\xc3\xa9\xc3\xa9", "Invalid byte 195, offset 0."},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of(c.text), c.error) << c.text;
}

}  // namespace
