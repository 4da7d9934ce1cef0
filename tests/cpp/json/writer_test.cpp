// The compact writer: shortest round-trip floats in the layout of each width, and string escapes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "json/json.hpp"

namespace json = zrc::json;

namespace {

TEST(WriterFloat, ShortestFormIn64BitLayout) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {5, "5.0"},
        {-5, "-5.0"},
        {0, "0.0"},
        {-0.0, "-0.0"},
        {0.25, "0.25"},
        {0.1, "0.1"},
        {0.00001, "0.00001"},
        {0.000001, "1e-6"},
        {1.5e-7, "1.5e-7"},
        {1e15, "1000000000000000.0"},
        {9007199254740993.0, "9007199254740992.0"},
        {1e16, "1e16"},
        {1.5e16, "1.5e16"},
        {123456789012345680.0, "1.2345678901234568e17"},
        {1.7976931348623157e308, "1.7976931348623157e308"},
        {5e-324, "5e-324"},
        {0.30000000000000004, "0.30000000000000004"},
    };
    for (const auto& c : cases) EXPECT_EQ(json::to_string(c.value), c.text) << c.text;
    EXPECT_EQ(json::to_string(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(json::to_string(std::nan("")), "null");
}

TEST(WriterFloat, ShortestFormIn32BitLayout) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1, "1.0"},
        {0.1f, "0.1"},
        {12.5f, "12.5"},
        {0.000001f, "0.000001"},
        {1e-7f, "1e-7"},
        {1.5e-7f, "1.5e-7"},
        {1e12f, "1000000000000.0"},
        {1e13f, "1e13"},
        {16777216.0f, "16777216.0"},
        {3.4028235e38f, "3.4028235e38"},
        {-0.0f, "-0.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(json::to_string(c.value), c.text) << c.text;
    EXPECT_EQ(json::to_string(std::numeric_limits<float>::infinity()), "null");
}

// Written floats read back to the same value.
TEST(WriterFloat, RoundTrips) {
    for (double v : {0.1, 1.0 / 3, 2.0 / 3e-300, 6.02214076e23, 1e-310, 4.35e-6}) {
        EXPECT_EQ(json::from_str<double>(json::to_string(v)), v);
    }
}

TEST(WriterString, MinimalEscapes) {
    EXPECT_EQ(json::to_string(std::string("a\"b\\c\nd\x01/\x7f\xc3\xa9\b\f\r\t\x1f")),
              "\"a\\\"b\\\\c\\nd\\u0001/\x7f\xc3\xa9\\b\\f\\r\\t\\u001f\"");
    EXPECT_EQ(json::to_string(std::string()), "\"\"");
}

// Short strings are checked and copied a word or a vector at a time: every length up to past a
// vector's width, with one byte to escape at each position or none, among plain bytes next to the
// escaped ones' values (where a comparison of the wrong width or sign would take them for stops).
TEST(WriterString, EveryShortLengthAndEscapePosition) {
    const auto escaped = [](const std::string& s) {
        std::string out = "\"";
        for (const char c : s) {
            if (c == '"') {
                out += "\\\"";
            } else if (c == '\\') {
                out += "\\\\";
            } else if (c == '\x01') {
                out += "\\u0001";
            } else {
                out += c;
            }
        }
        return out + "\"";
    };
    for (const char filler : {'a', ' ', '!', '#', '[', ']', '\x7f', '\x80', '\xff'}) {
        for (std::size_t length = 0; length <= 40; ++length) {
            const std::string plain(length, filler);
            EXPECT_EQ(json::to_string(plain), escaped(plain)) << length;
            for (std::size_t at = 0; at < length; ++at) {
                for (const char stop : {'"', '\\', '\x01'}) {
                    std::string s = plain;
                    s[at] = stop;
                    EXPECT_EQ(json::to_string(s), escaped(s)) << int(filler) << " " << length << " " << at;
                }
            }
        }
    }
}

// Long texts are written in several pieces: a separator decided at the start of a piece looks back
// into the one before. The first string's length moves each following bracket, brace and comma
// across the end of the first piece in turn.
TEST(WriterValue, LongTextsKeepEveryByte) {
    for (std::size_t length = 980; length <= 1040; ++length) {
        const std::string text = "[\"" + std::string(length, 'a') + R"(",[],[1],{},{"k":[{"l":"m"}]},[[]],"b\nc",2.5,[true,null]])";
        EXPECT_EQ(json::to_string(json::from_str<json::Value>(text)), text) << length;
    }
    std::string big = "[";
    for (int i = 0; i < 20000; ++i) big += (i ? ",{\"" : "{\"") + std::to_string(i) + "\":[" + std::to_string(i) + "]}";
    big += "]";
    EXPECT_EQ(json::to_string(json::from_str<json::Value>(big)), big);
    const auto bytes = json::to_bytes(json::from_str<json::Value>(big));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), big);
    EXPECT_EQ(json::to_bytes(std::string("a")), (std::vector<std::uint8_t>{'"', 'a', '"'}));
}

// A writer sized beforehand holds a text that fits in its first chunk in one piece, handed over
// as it is when it fills at least half the chunk; a text that outgrows it goes on in more. to_bytes
// sizes its writer from the document of the same type written before it: each document still
// comes out whole.
TEST(WriterValue, SizedWritersKeepEveryByte) {
    const std::string text = R"([{"a":"x"},{"b":[1,2,3]},"a longer text to write",null])";
    const auto value = json::from_str<json::Value>(text);
    for (const std::size_t capacity : {std::size_t{0}, std::size_t{8}, text.size() - 1, text.size(), text.size() + 40, 4 * text.size()}) {
        json::Writer w(capacity);
        json::json_write(w, value);
        const auto bytes = w.take_bytes();
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text) << capacity;
    }
    const std::string small = R"(["s"])";
    for (const std::string* document : {&text, &small, &text, &text, &small}) {
        const auto bytes = json::to_bytes(json::from_str<json::Value>(*document));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), *document);
    }
}

// A document whose writing writes another one first (a configuration held as a string), DEPTH
// deep; and one whose writing fails half way.
struct Nested {
    std::string inner;
    int depth;
};
void json_write(json::Writer& w, const Nested& n) {
    w.begin_object();
    w.plain_key("inner");
    w.string(n.depth > 0 ? json::to_string(Nested{n.inner, n.depth - 1}) : n.inner);
    w.end_object();
}
struct Failing {};
void json_write(json::Writer& w, const Failing&) {
    w.begin_array();
    w.string("half written");
    throw std::runtime_error("failed");
}

// Short documents share the thread's writer: one written while another is being written or its
// text read, one after a write that failed, and short ones after long ones come out whole.
TEST(WriterValue, DocumentsWrittenInTurnStayApart) {
    EXPECT_EQ(json::to_string(Nested{"x", 2}), R"({"inner":"{\"inner\":\"{\\\"inner\\\":\\\"x\\\"}\"}"})");
    EXPECT_THROW(json::to_string(Failing{}), std::runtime_error);
    EXPECT_EQ(json::to_string(Nested{"y", 0}), R"({"inner":"y"})");
    for (const std::size_t size : {std::size_t{10}, std::size_t{40000}, std::size_t{10}, std::size_t{3000}, std::size_t{5}}) {
        const std::string inner(size, 'a');
        const std::string text = R"({"inner":")" + inner + R"("})";
        EXPECT_EQ(json::to_string(Nested{inner, 0}), text) << size;
        const auto bytes = json::to_bytes(Nested{inner, 0});
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text) << size;
        // A text read where it was written stays whole while another document is written.
        json::with_text(Nested{inner, 0}, [&](std::string_view held) {
            EXPECT_EQ(json::to_string(Nested{"z", 0}), R"({"inner":"z"})");
            EXPECT_EQ(held, text) << size;
        });
    }
}

TEST(WriterValue, KeepsOrderAndRepeatedKeys) {
    // The second: siblings of every size at each level of nesting, arrays in objects and back.
    for (const char* text : {R"({"b":[1,-2,1.5,"x",null,true,{}],"a":{},"b":false})",
                             R"([[1,2,[3,{"k":[4],"l":5}]],[6],{"a":[[],[7,8,9]],"b":{"c":{}},"d":[{"e":0}]},[],{}])"}) {
        EXPECT_EQ(json::to_string(json::from_str<json::Value>(text)), text);
    }
}

TEST(ErrorForms, TextAndDebug) {
    const json::Error positioned("missing field `id`", 1, 7);
    EXPECT_EQ(positioned.text(), "missing field `id` at line 1 column 7");
    EXPECT_EQ(positioned.debug(), "Error(\"missing field `id`\", line: 1, column: 7)");
    const json::Error bare("invalid type: string \"a\\b\", expected unit\n");
    EXPECT_EQ(bare.text(), "invalid type: string \"a\\b\", expected unit\n");
    EXPECT_EQ(bare.debug(), "Error(\"invalid type: string \\\"a\\\\b\\\", expected unit\\n\", line: 0, column: 0)");
}

}  // namespace
