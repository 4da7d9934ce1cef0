#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support.hpp"
#include "test_messages.hpp"

using namespace wire_test;
namespace w = zrc::wire;

using namespace std::string_literals;

namespace {

All sample() {
    All m;
    m.flag = true;
    m.i32 = -5;
    m.color = static_cast<Color>(7);
    m.text = "a\"\\\n\t\r\0'\u0301"s;
    m.bytes = {1, 2};
    m.opt_text = "";
    m.leaf = Leaf{"x", 1};
    m.texts = {"p", "q"};
    m.leaves = {Leaf{}};
    m.params = {{"k", bytes({7})}};
    m.choice = Empty{};
    return m;
}

TEST(Debug, SingleLine) {
    EXPECT_EQ(w::debug(Empty{}), "Empty");
    EXPECT_EQ(w::debug(All{}),
              "All { flag: false, i32: 0, u32: 0, i64: 0, u64: 0, f32: 0.0, color: Red, text: \"\", bytes: [], "
              "opt_text: None, opt_u64: None, opt_f32: None, leaf: None, texts: [], leaves: [], params: {}, "
              "leaf_map: {}, choice: None }");
    EXPECT_EQ(w::debug(sample()),
              "All { flag: true, i32: -5, u32: 0, i64: 0, u64: 0, f32: 0.0, color: 7, "
              "text: \"a\\\"\\\\\\n\\t\\r\\0'\\u{301}\", bytes: [1, 2], opt_text: Some(\"\"), opt_u64: None, "
              "opt_f32: None, leaf: Some(Leaf { text: \"x\", number: 1 }), texts: [\"p\", \"q\"], "
              "leaves: [Leaf { text: \"\", number: 0 }], params: {\"k\": [7]}, leaf_map: {}, "
              "choice: Some(Nothing(Empty)) }");
}

TEST(Debug, MultiLine) {
    Chain c;
    c.value = 2;
    c.next.emplace().value = 1;
    EXPECT_EQ(w::debug_pretty(c),
              "Chain {\n"
              "    next: Some(\n"
              "        Chain {\n"
              "            next: None,\n"
              "            value: 1,\n"
              "        },\n"
              "    ),\n"
              "    value: 2,\n"
              "}");
    EXPECT_EQ(w::debug_pretty(Empty{}), "Empty");
    All m = sample();
    m.choice = Leaf{"", 3};
    EXPECT_EQ(w::debug_pretty(m),
              "All {\n"
              "    flag: true,\n"
              "    i32: -5,\n"
              "    u32: 0,\n"
              "    i64: 0,\n"
              "    u64: 0,\n"
              "    f32: 0.0,\n"
              "    color: 7,\n"
              "    text: \"a\\\"\\\\\\n\\t\\r\\0'\\u{301}\",\n"
              "    bytes: [\n"
              "        1,\n"
              "        2,\n"
              "    ],\n"
              "    opt_text: Some(\n"
              "        \"\",\n"
              "    ),\n"
              "    opt_u64: None,\n"
              "    opt_f32: None,\n"
              "    leaf: Some(\n"
              "        Leaf {\n"
              "            text: \"x\",\n"
              "            number: 1,\n"
              "        },\n"
              "    ),\n"
              "    texts: [\n"
              "        \"p\",\n"
              "        \"q\",\n"
              "    ],\n"
              "    leaves: [\n"
              "        Leaf {\n"
              "            text: \"\",\n"
              "            number: 0,\n"
              "        },\n"
              "    ],\n"
              "    params: {\n"
              "        \"k\": [\n"
              "            7,\n"
              "        ],\n"
              "    },\n"
              "    leaf_map: {},\n"
              "    choice: Some(\n"
              "        Leaf(\n"
              "            Leaf {\n"
              "                text: \"\",\n"
              "                number: 3,\n"
              "            },\n"
              "        ),\n"
              "    ),\n"
              "}");
}

TEST(Debug, Floats) {
    const std::pair<float, const char*> cases[] = {
        {1.0f, "1.0"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {-0.0f, "-0.0"},
        {123456.0f, "123456.0"},
        {1e-4f, "0.0001"},
        {1.5e-7f, "1.5e-7"},
        {1e16f, "1e16"},
        {1.2345678e15f, "1234567800000000.0"},
        {std::numeric_limits<float>::max(), "3.4028235e38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::nanf(""), "NaN"},
    };
    for (auto [value, text] : cases) {
        All m;
        m.opt_f32 = value;
        std::string out = w::debug(m);
        auto at = out.find("opt_f32: Some(");
        ASSERT_NE(at, std::string::npos);
        at += 14;
        EXPECT_EQ(out.substr(at, out.find(')', at) - at), text);
    }
}

}  // namespace
