// The text reader: syntax errors with their positions, numbers, nesting, skipped values.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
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

// An error's line and column are counted from the text when first asked for, and at the latest
// when the error leaves the reader: it keeps them once the text is gone.
TEST(ReaderSyntax, ErrorsKeepTheirPositionAfterTheText) {
    std::optional<json::Error> kept;
    {
        std::string text = "[\n1,\n  x]";
        try {
            json::from_str<json::Value>(text);
        } catch (const json::Error& e) {
            kept = e;
        }
        text.assign(text.size(), '\n');
    }
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->text(), "expected value at line 3 column 3");
    EXPECT_EQ(*kept, json::Error("expected value", 3, 3));
}

// Commas and colons as writers put them (alone, or with one space after) are passed in one step;
// any other spacing, and every failure after them, takes the general steps with their positions.
TEST(ReaderSyntax, SeparatorsWithOrWithoutSpaces) {
    const Case cases[] = {
        {"[1, ]", "trailing comma at line 1 column 5"},
        {"[1,  ]", "trailing comma at line 1 column 6"},
        {"[1, x]", "expected value at line 1 column 5"},
        {R"({"a": 1, })", "trailing comma at line 1 column 10"},
        {R"({"a": 1, 2})", "key must be a string at line 1 column 10"},
        {R"({"a": })", "expected value at line 1 column 7"},
        {R"({"a":})", "expected value at line 1 column 6"},
        {R"({"a": 1,)", "EOF while parsing a value at line 1 column 8"},
        {R"({"a": 1, "b")", "EOF while parsing an object at line 1 column 12"},
        {R"({"a":  1 , "b" :2,"c":[1 ,2,  3]})", "ok"},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of<json::Value>(c.input), c.error) << c.input;
    // A record's members and a one-key union's content take the same steps.
    EXPECT_EQ(json_test::round_trip<fixtures::Node>(R"({"id": "n",  "kind" : {"script": {"size": 2, "name": "s"}}})"),
              json_test::round_trip<fixtures::Node>(R"({"id":"n","kind":{"script":{"size":2,"name":"s"}}})"));
    EXPECT_EQ(error_of<fixtures::Node>(R"({"id": "n", })"), "trailing comma at line 1 column 13");
}

// A string whose closing quote is among its first sixteen bytes ends there only when no escape
// or control character comes before it; near the end of the text the scan takes the general path.
TEST(ReaderSyntax, ShortStringsEndAtTheirFirstStopByte) {
    const std::string padding = ", 0, 0, 0, 0, 0, 0, 0, 0]";
    EXPECT_EQ(json::from_str<json::Value>(R"(["abc\"def", 1])").items()[0].as_string(), "abc\"def");
    EXPECT_EQ(json::from_str<json::Value>(R"(["abcdefghijklmno", "abcdefghijklmnop", ""])").items()[1].as_string(),
              "abcdefghijklmnop");
    EXPECT_EQ(error_of<json::Value>("[\"ab\x01c\"" + padding), "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 5");
    EXPECT_EQ(error_of<json::Value>("[\"ab\xff\"" + padding), "invalid unicode code point at line 1 column 6");
    EXPECT_EQ(error_of<json::Value>("[\"ab\xc3\xa9\"" + padding), "ok");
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

// A value under a key that the record does not know is skipped by the JSON grammar alone: any
// number, any \u escape, any bytes in a string but control characters. Its refusals are the
// grammar's, which may differ from a read's in text or position. Each row: a value, the verdict
// when it is read ({"v":value}), and the verdict when it is skipped ({"x":value}), or `same`.
struct ReadAndSkip {
    std::string value;
    std::string read;
    std::string skipped;
};
const std::string same = "same";

void check_read_and_skip(const std::vector<ReadAndSkip>& rows, std::string_view after) {
    using fixtures::Holder;
    for (const auto& [x, read, skipped] : rows) {
        const std::string tail = x + std::string(after);
        EXPECT_EQ(error_of<Holder>(R"({"v":)" + tail), read) << "read " << x;
        EXPECT_EQ(error_of<Holder>(R"({"x":)" + tail), skipped == same ? read : skipped) << "skipped " << x;
    }
}

TEST(ReaderSkip, ChecksTheGrammarOnly) {
    std::vector<ReadAndSkip> rows = {
        // Literals.
        {"null", "ok", same},
        {"true", "ok", same},
        {"nul", "expected ident at line 1 column 9", same},
        {"fals", "expected ident at line 1 column 10", same},
        {"nulll", "expected `,` or `}` at line 1 column 10", same},
        {"True", "expected value at line 1 column 6", same},
        {"NaN", "expected value at line 1 column 6", same},
        {"\xff", "expected value at line 1 column 6", same},
        // Numbers: any size is JSON.
        {"-0", "ok", same},
        {"1.5e-3", "ok", same},
        {"18446744073709551616", "ok", same},
        {"0e99999999999", "ok", same},
        {"1e400", "number out of range at line 1 column 10", "ok"},
        {"-1e309", "number out of range at line 1 column 11", "ok"},
        {"-1E+999", "number out of range at line 1 column 12", "ok"},
        {"1e99999999999", "number out of range at line 1 column 17", "ok"},
        {"123456789012345678901234567890e300", "number out of range at line 1 column 39", "ok"},
        {"01", "invalid number at line 1 column 7", same},
        {"-01", "invalid number at line 1 column 8", same},
        {"-", "invalid number at line 1 column 7", same},
        {"-a", "invalid number at line 1 column 7", same},
        {"+1", "expected value at line 1 column 6", same},
        {".5", "expected value at line 1 column 6", same},
        {"1.", "invalid number at line 1 column 8", same},
        {"1.a", "invalid number at line 1 column 8", same},
        {"1.e5", "invalid number at line 1 column 8", same},
        {"1e", "invalid number at line 1 column 8", same},
        {"1e+", "invalid number at line 1 column 9", same},
        {"1E+x", "invalid number at line 1 column 9", same},
        // Strings: any \u escape, paired or not; bytes unchecked but control characters, which
        // the grammar refuses where they stand.
        {R"("a\"\\\/\b\f\n\r\t\u0041\u00e9\ud83d\ude00")", "ok", same},
        {R"("\udc00")", "lone leading surrogate in hex escape at line 1 column 12", "ok"},
        {R"("\uD800")", "unexpected end of hex escape at line 1 column 13", "ok"},
        {R"("\ud800\u0041")", "lone leading surrogate in hex escape at line 1 column 18", "ok"},
        {R"("\ud800\n")", "unexpected end of hex escape at line 1 column 14", "ok"},
        {R"("\ud800\ud800")", "lone leading surrogate in hex escape at line 1 column 18", "ok"},
        {R"("\ud800\uDC0")", "invalid escape at line 1 column 18", same},
        {R"("\u12x4")", "invalid escape at line 1 column 11", same},
        {R"("\u12")", "invalid escape at line 1 column 11", same},
        {R"("abc)", "EOF while parsing a string at line 1 column 10", same},
        {"\"\x7f\"", "ok", same},
        {"\"\xc3\xa9\"", "ok", same},
        {"\"\xff\"", "invalid unicode code point at line 1 column 8", "ok"},
        {"\"\xed\xa0\x80\"", "invalid unicode code point at line 1 column 10", "ok"},
        {"\"a\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 8",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 7"},
        {"\"ab\ncd\"", "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 8"},
        // Arrays: after a comma a value must come.
        {"[]", "ok", same},
        {"[1e400]", "number out of range at line 1 column 11", "ok"},
        {"[1,]", "trailing comma at line 1 column 9", "expected value at line 1 column 9"},
        {"[1, \n ]", "trailing comma at line 2 column 2", "expected value at line 2 column 2"},
        {"[,1]", "expected value at line 1 column 7", same},
        {"[1 2]", "expected `,` or `]` at line 1 column 9", same},
        {"[1}", "expected `,` or `]` at line 1 column 8", same},
        {"[}", "expected value at line 1 column 7", same},
        {"[\n1,\n  x]", "expected value at line 3 column 3", same},
        // Objects: after a comma a key must come; keys are strings by the same rules.
        {"{}", "ok", same},
        {R"({"a":1,})", "trailing comma at line 1 column 13", "key must be a string at line 1 column 13"},
        {"{,}", "key must be a string at line 1 column 7", same},
        {"{]", "key must be a string at line 1 column 7", same},
        {"{1:2}", "key must be a string at line 1 column 7", same},
        {R"({"a" 1})", "expected `:` at line 1 column 11", same},
        {R"({"a":1 "b":2})", "expected `,` or `}` at line 1 column 13", same},
        {R"({"a":1])", "expected `,` or `}` at line 1 column 12", same},
        {R"({"a")", "expected `:` at line 1 column 10", same},
        {R"({"a":})", "expected value at line 1 column 11", same},
        {R"({"\udc00":0})", "lone leading surrogate in hex escape at line 1 column 13", "ok"},
        {"{\"\xff\":0}", "invalid unicode code point at line 1 column 9", "ok"},
        {"{\"a\x1f\":0}", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 9",
         "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 8"},
        {R"({"a":-1e999,"b":[{"c":"\udfff"}]})", "number out of range at line 1 column 16", "ok"},
        {R"([{"a":[{"b":[]}]},{"c":{}}])", "ok", same},
    };
    // Every byte after a backslash: the eight escapes, and "u" (cut short here), NUL and the rest
    // refused alike.
    for (int c = 0; c < 256; ++c) {
        std::string verdict = "ok";
        if (c == 'u') {
            verdict = "EOF while parsing a string at line 1 column 10";
        } else if (std::string_view("\"\\/bfnrt").find(char(c)) == std::string_view::npos) {
            verdict = c == '\n' ? "invalid escape at line 2 column 0" : "invalid escape at line 1 column 8";
        }
        rows.push_back({std::string("\"\\") + char(c) + '"', verdict, same});
    }
    // Every control character in a string; DEL is not one.
    for (int c = 0; c < 0x20; ++c) {
        const std::string text = "control character (\\u0000-\\u001F) found while parsing a string at line ";
        rows.push_back({std::string("\"a") + char(c) + '"', text + (c == '\n' ? "2 column 0" : "1 column 8"), text + "1 column 7"});
    }
    check_read_and_skip(rows, "}");
}

// The same, cut short by the end of the text.
TEST(ReaderSkip, ValuesCutShort) {
    check_read_and_skip({
        {"", "EOF while parsing a value at line 1 column 5", same},
        {"1", "EOF while parsing an object at line 1 column 6", same},
        {"-", "EOF while parsing a value at line 1 column 6", "invalid number at line 1 column 6"},
        {"1.", "EOF while parsing a value at line 1 column 7", "invalid number at line 1 column 7"},
        {"1e", "EOF while parsing a value at line 1 column 7", "invalid number at line 1 column 7"},
        {"1e-", "EOF while parsing a value at line 1 column 8", "invalid number at line 1 column 8"},
        {"tr", "EOF while parsing a value at line 1 column 7", same},
        {R"("ab)", "EOF while parsing a string at line 1 column 8", same},
        {R"("a\)", "EOF while parsing a string at line 1 column 8", same},
        {R"("\u00)", "EOF while parsing a string at line 1 column 10", same},
        {"[", "EOF while parsing a list at line 1 column 6", same},
        {"[1", "EOF while parsing a list at line 1 column 7", same},
        {"[1,", "EOF while parsing a value at line 1 column 8", same},
        {"{", "EOF while parsing an object at line 1 column 6", same},
        {R"({"a")", "EOF while parsing an object at line 1 column 9", same},
        {R"({"a":)", "EOF while parsing a value at line 1 column 10", same},
        {R"({"a":1)", "EOF while parsing an object at line 1 column 11", same},
        {R"({"a":1,)", "EOF while parsing a value at line 1 column 12", "EOF while parsing an object at line 1 column 12"},
    }, "");
}

// A value read through try_read (kept only when known, else buffered) is read whole: what it
// skips is checked as buffering it would be, so that a value the grammar passes but a read
// refuses is refused there as anywhere it is read.
TEST(ReaderSkip, TriedReadsCheckWhatTheySkip) {
    using fixtures::MaybeFlag;
    EXPECT_EQ(error_of<MaybeFlag>(R"({"type":"DATASET","note":1e400})"), "number out of range at line 1 column 30");
    EXPECT_EQ(error_of<MaybeFlag>(R"({"note":[1,],"type":"DATASET"})"), "trailing comma at line 1 column 12");
    EXPECT_EQ(error_of<MaybeFlag>(R"({"type":"DATASET","note":{"\udc00":1}})"),
              "lone leading surrogate in hex escape at line 1 column 33");
}

}  // namespace
