// The text reader: syntax errors with their positions, numbers, nesting, skipped values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

// Members a record does not know are skipped, with their own syntax rules and within the same
// nesting limit (the record's object is the first level).
TEST(ReaderSkip, UnknownMembersAreCheckedNotBuilt) {
    using fixtures::Sql;
    const auto deep = [](int levels) {
        return R"({"statement":"s","x":)" + std::string(levels, '[') + std::string(levels, ']') + "}";
    };
    EXPECT_EQ(error_of<Sql>(deep(126)), "ok");
    EXPECT_EQ(error_of<Sql>(deep(127)), "recursion limit exceeded at line 1 column 148");
    const Case cases[] = {
        {R"({"x":[1,],"statement":"s"})", "expected value at line 1 column 9"},
        {R"({"x":{"a":1,}})", "key must be a string at line 1 column 13"},
        {"{\"x\":\"a\x01\"}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 7"},
        {R"({"x":-})", "invalid number at line 1 column 7"},
        {R"({"x":1.})", "invalid number at line 1 column 8"},
        {R"({"x":[1 2]})", "expected `,` or `]` at line 1 column 9"},
        {R"({"x":{"a" 1}})", "expected `:` at line 1 column 11"},
        {R"({"x":[)", "EOF while parsing a list at line 1 column 6"},
        {R"({"x":[1)", "EOF while parsing a list at line 1 column 7"},
        {R"({"x":{"a":1)", "EOF while parsing an object at line 1 column 11"},
        {R"({"x":1e999,"statement":"s"})", "ok"},
        {R"({"x":"\ud800","statement":"s"})", "ok"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of<Sql>(c.input), c.error) << c.input;
}

}  // namespace
