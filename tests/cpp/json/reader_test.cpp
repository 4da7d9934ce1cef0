// The text reader: syntax errors with their positions, numbers, nesting, skipped values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "fixtures.hpp"
#include "json/json.hpp"
#include "support.hpp"

namespace json = zrc::json;
using json_test::error_of;

namespace {

struct Case {
    std::string input;
    std::string error;
};

TEST(ReaderSyntax, EveryErrorWithItsPosition) {
    const Case cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"   ", "EOF while parsing a value at line 1 column 3"},
        {"[1", "EOF while parsing a list at line 1 column 2"},
        {"[1,", "EOF while parsing a value at line 1 column 3"},
        {R"({"a":1)", "EOF while parsing an object at line 1 column 6"},
        {R"({"a")", "EOF while parsing an object at line 1 column 4"},
        {R"("abc)", "EOF while parsing a string at line 1 column 4"},
        {R"("a\)", "EOF while parsing a string at line 1 column 3"},
        {R"({"a" 1})", "expected `:` at line 1 column 6"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {R"({"a":1 "b":2})", "expected `,` or `}` at line 1 column 8"},
        {"nul", "EOF while parsing a value at line 1 column 3"},
        {"trux", "expected ident at line 1 column 4"},
        {"x", "expected value at line 1 column 1"},
        {"[1,]x", "trailing comma at line 1 column 4"},
        {R"("\x")", "invalid escape at line 1 column 3"},
        {R"("\u12x4")", "invalid escape at line 1 column 6"},
        {R"("\u12")", "EOF while parsing a string at line 1 column 6"},
        {"01", "invalid number at line 1 column 2"},
        {"-", "EOF while parsing a value at line 1 column 1"},
        {"-a", "invalid number at line 1 column 2"},
        {"1.", "EOF while parsing a value at line 1 column 2"},
        {"1.a", "invalid number at line 1 column 3"},
        {"1e", "EOF while parsing a value at line 1 column 2"},
        {"1e+x", "invalid number at line 1 column 4"},
        {"1e400", "number out of range at line 1 column 5"},
        {"-1e309", "number out of range at line 1 column 6"},
        {"1e99999999999", "number out of range at line 1 column 12"},
        {"\"\xff\"", "invalid unicode code point at line 1 column 3"},
        {"\"a\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {R"({"a":1,})", "trailing comma at line 1 column 8"},
        {R"({"a":1,)", "EOF while parsing a value at line 1 column 7"},
        {R"("\udc00")", "lone leading surrogate in hex escape at line 1 column 7"},
        {R"("\ud800\u0041")", "lone leading surrogate in hex escape at line 1 column 13"},
        {R"("\ud800")", "unexpected end of hex escape at line 1 column 8"},
        {R"("\ud800\n")", "unexpected end of hex escape at line 1 column 9"},
        {"[1] x", "trailing characters at line 1 column 5"},
        {"{}\n\n  {", "trailing characters at line 3 column 3"},
        {"[\n1,\n  2\n  x]", "expected `,` or `]` at line 4 column 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of<json::Value>(c.input), c.error) << c.input;
}

TEST(ReaderSyntax, EscapesAndUnicodeDecode) {
    const auto v = json::from_str<json::Value>(R"("a\"\\\/\b\f\n\r\t\u0041\u00e9\ud83d\ude00")");
    EXPECT_EQ(v.as_string(), "a\"\\/\b\f\n\r\t\x41\xc3\xa9\xf0\x9f\x98\x80");
}

TEST(ReaderNesting, Allows127LevelsAndRefusesThe128th) {
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_EQ(error_of<json::Value>(nested(127)), "ok");
    EXPECT_EQ(error_of<json::Value>(nested(128)), "recursion limit exceeded at line 1 column 128");
    // Objects and records count alike.
    std::string objects;
    for (int i = 0; i < 128; ++i) objects += R"({"a":)";
    EXPECT_EQ(error_of<json::Value>(objects), "recursion limit exceeded at line 1 column 636");
}

// However deep a document nests, reading and skipping stop at the limit with the reader's error:
// neither recurses past it (a million levels would overflow the stack).
TEST(ReaderNesting, AMillionLevelsEndAtTheLimitWhetherReadOrSkipped) {
    using fixtures::Holder;
    constexpr int levels = 1'000'000;
    std::string arrays = std::string(levels, '[') + std::string(levels, ']') + "}";
    std::string objects;
    for (int i = 0; i < levels; ++i) objects += R"({"a":)";
    // The record's object is the first level: the 127th level of the value is the 128th.
    for (const auto& [deep, column] : {std::pair{&arrays, 132}, std::pair{&objects, 636}}) {
        const std::string error = "recursion limit exceeded at line 1 column " + std::to_string(column);
        EXPECT_EQ(error_of<Holder>(R"({"v":)" + *deep), error);
        EXPECT_EQ(error_of<Holder>(R"({"x":)" + *deep), error);
    }
}

TEST(ReaderNumbers, KeepTheirKindAndValue) {
    using K = json::Value::Kind;
    struct N {
        const char* text;
        K kind;
        double value;
    };
    const N cases[] = {
        {"0", K::unsigned_int, 0},
        {"18446744073709551615", K::unsigned_int, 18446744073709551615.0},
        {"18446744073709551616", K::floating, 18446744073709551616.0},
        {"-9223372036854775808", K::signed_int, -9223372036854775808.0},
        {"-9223372036854775809", K::floating, -9223372036854775809.0},
        {"-0", K::floating, -0.0},
        {"1.5", K::floating, 1.5},
        {"2.5E3", K::floating, 2500},
        {"1e-400", K::floating, 0},
        {"123456789012345678901234567890", K::floating, 1.2345678901234568e29},
        {"0.1", K::floating, 0.1},
    };
    for (const auto& c : cases) {
        const auto v = json::from_str<json::Value>(c.text);
        ASSERT_EQ(v.kind(), c.kind) << c.text;
        const double got = c.kind == K::unsigned_int ? double(v.as_unsigned())
                           : c.kind == K::signed_int ? double(v.as_signed())
                                                     : v.as_double();
        EXPECT_EQ(got, c.value) << c.text;
    }
    EXPECT_TRUE(std::signbit(json::from_str<json::Value>("-0").as_double()));
}

// A value under a key that the record does not know is skipped through the same steps as one that
// is read: the same verdict, text and position, whether whole, cut short by the end of the text,
// inside an array or an object, or in the place of a key.
TEST(ReaderSkip, RefusesExactlyWhatReadingRefuses) {
    using fixtures::Holder;
    // Each value with its verdict when read as {"v":value}.
    std::vector<Case> cases = {
        {"null", "ok"},
        {"true", "ok"},
        {"nul", "expected ident at line 1 column 9"},
        {"tru", "expected ident at line 1 column 9"},
        {"fals", "expected ident at line 1 column 10"},
        {"nulll", "expected `,` or `}` at line 1 column 10"},
        {"True", "expected value at line 1 column 6"},
        {"NaN", "expected value at line 1 column 6"},
        {"0", "ok"},
        {"-0", "ok"},
        {"01", "invalid number at line 1 column 7"},
        {"-01", "invalid number at line 1 column 8"},
        {"-", "invalid number at line 1 column 7"},
        {"-a", "invalid number at line 1 column 7"},
        {"+1", "expected value at line 1 column 6"},
        {".5", "expected value at line 1 column 6"},
        {"1.", "invalid number at line 1 column 8"},
        {"1.a", "invalid number at line 1 column 8"},
        {"1.5e-3", "ok"},
        {"1e", "invalid number at line 1 column 8"},
        {"1e+", "invalid number at line 1 column 9"},
        {"1E+x", "invalid number at line 1 column 9"},
        {"1e400", "number out of range at line 1 column 10"},
        {"-1e309", "number out of range at line 1 column 11"},
        {"1e99999999999", "number out of range at line 1 column 17"},
        {"0e99999999999", "ok"},
        {"1e-99999999999", "ok"},
        {"18446744073709551616", "ok"},
        {"123456789012345678901234567890e300", "number out of range at line 1 column 39"},
        {R"("a\"\\\/\b\f\n\r\t\u0041\u00e9\ud83d\ude00")", "ok"},
        {R"("\u12x4")", "invalid escape at line 1 column 11"},
        {R"("\u12")", "invalid escape at line 1 column 11"},
        {R"("\uD800")", "unexpected end of hex escape at line 1 column 13"},
        {R"("\udc00")", "lone leading surrogate in hex escape at line 1 column 12"},
        {R"("\ud800\u0041")", "lone leading surrogate in hex escape at line 1 column 18"},
        {R"("\ud800\n")", "unexpected end of hex escape at line 1 column 14"},
        {R"("\ud800\ud800")", "lone leading surrogate in hex escape at line 1 column 18"},
        {R"("\ud800\uDC0")", "invalid escape at line 1 column 18"},
        {R"("abc)", "EOF while parsing a string at line 1 column 10"},
        {"\"\x7f\"", "ok"},
        {"\"\xc3\xa9\"", "ok"},
        {"\"\xff\"", "invalid unicode code point at line 1 column 8"},
        {"\"\xc3\"", "invalid unicode code point at line 1 column 8"},
        {"\"\xed\xa0\x80\"", "invalid unicode code point at line 1 column 10"},
        {"\"\xc0\xaf\"", "invalid unicode code point at line 1 column 9"},
        {"\xff", "expected value at line 1 column 6"},
        {"[]", "ok"},
        {"[1,]", "trailing comma at line 1 column 9"},
        {"[,1]", "expected value at line 1 column 7"},
        {"[1 2]", "expected `,` or `]` at line 1 column 9"},
        {"[\n1,\n  x]", "expected value at line 3 column 3"},
        {"[1", "expected `,` or `]` at line 1 column 8"},
        {"{}", "ok"},
        {R"({"a":1,})", "trailing comma at line 1 column 13"},
        {"{,}", "key must be a string at line 1 column 7"},
        {"{1:2}", "key must be a string at line 1 column 7"},
        {R"({"a" 1})", "expected `:` at line 1 column 11"},
        {R"({"a":1 "b":2})", "expected `,` or `}` at line 1 column 13"},
        {R"({"a")", "expected `:` at line 1 column 10"},
        {R"({"a":})", "expected value at line 1 column 11"},
        {R"([{"a":[{"b":[]}]},{"c":{}}])", "ok"},
    };
    // Every byte after a backslash: the eight escapes and "u" (cut short here), the rest refused.
    for (int c = 0; c < 256; ++c) {
        std::string verdict = "ok";
        if (c == 'u') {
            verdict = "EOF while parsing a string at line 1 column 10";
        } else if (std::string_view("\"\\/bfnrt").find(char(c)) == std::string_view::npos) {
            verdict = c == '\n' ? "invalid escape at line 2 column 0" : "invalid escape at line 1 column 8";
        }
        cases.push_back({std::string("\"\\") + char(c) + '"', verdict});
    }
    // Every control character in a string; DEL is not one.
    for (int c = 0; c < 0x20; ++c) {
        cases.push_back({std::string("\"a") + char(c) + '"',
                         std::string("control character (\\u0000-\\u001F) found while parsing a string at line ") +
                             (c == '\n' ? "2 column 0" : "1 column 8")});
    }

    const auto same = [](const std::string& read, const std::string& skipped) {
        EXPECT_EQ(error_of<Holder>(skipped), error_of<Holder>(read)) << skipped;
    };
    for (const auto& [x, verdict] : cases) {
        EXPECT_EQ(error_of<Holder>(R"({"v":)" + x + "}"), verdict) << x;
        if (x[0] == '"') {
            EXPECT_EQ(error_of<Holder>(R"({"s":)" + x + "}"), verdict) << x;
        }
        same(R"({"v":)" + x + "}", R"({"x":)" + x + "}");
        same(R"({"v":)" + x, R"({"x":)" + x);
        same(R"({"v":[)" + x + "]}", R"({"x":[)" + x + "]}");
        same(R"({"v":{"k":)" + x + "}}", R"({"x":{"k":)" + x + "}}");
        same(R"({"v":{)" + x + ":0}}", R"({"x":{)" + x + ":0}}");
    }
}

}  // namespace
