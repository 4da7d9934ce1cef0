#include <gtest/gtest.h>

#include "support.hpp"
#include "test_messages.hpp"
#include "wire/descriptor.hpp"

using namespace wire_test;
namespace w = zrc::wire;

namespace {

const std::string prefix = "failed to decode Protobuf message: ";

TEST(Decode, Framing) {
    EXPECT_EQ(w::decode_length_delimited<All>(bytes({0x00})), All{});
    // Bytes after the declared length are not examined.
    EXPECT_EQ(w::decode_length_delimited<All>(bytes({0x02, 0x08, 0x01, 0xff, 0xff})).flag, true);
    EXPECT_EQ(decode_error<All>({}), prefix + "invalid varint");
    EXPECT_EQ(decode_error<All>(bytes({0x05, 0x08, 0x01})), prefix + "buffer underflow");
}

struct ErrorCase {
    const char* what;
    w::Bytes body;  // framed before decoding, unless `raw`
    std::string error;
    bool raw = false;
};

TEST(Decode, ErrorTextsAndPaths) {
    const ErrorCase cases[] = {
        {"key above 32 bits", bytes({0x80, 0x80, 0x80, 0x80, 0x10}), "invalid key value: 4294967296"},
        {"tag 0", bytes({0x00}), "invalid tag value: 0"},
        {"wire type 6", bytes({0x0e}), "invalid wire type value: 6"},
        {"wire type 7", bytes({0x0f}), "invalid wire type value: 7"},
        {"text as varint", bytes({0x40, 0x01}), "All.text: invalid wire type: Varint (expected LengthDelimited)"},
        {"bool length-delimited", bytes({0x0a, 0x00}), "All.flag: invalid wire type: LengthDelimited (expected Varint)"},
        {"float as 64-bit", bytes({0x31, 0, 0, 0, 0, 0, 0, 0, 0}), "All.f32: invalid wire type: SixtyFourBit (expected ThirtyTwoBit)"},
        {"message as start group", bytes({0x6b}), "All.leaf: invalid wire type: StartGroup (expected LengthDelimited)"},
        {"oneof case as varint", bytes({0xa0, 0x01, 0x00}), "All.choice: invalid wire type: Varint (expected LengthDelimited)"},
        {"map entry as varint", bytes({0x80, 0x01, 0x00}), "All.params: invalid wire type: Varint (expected LengthDelimited)"},
        {"float cut short", bytes({0x35, 0x00}), "All.f32: buffer underflow"},
        {"text past the input", bytes({0x42, 0x05, 'a'}), "All.text: buffer underflow"},
        {"text not UTF-8", bytes({0x42, 0x01, 0xff}), "All.text: invalid string value: data is not UTF-8 encoded"},
        {"surrogate in text", bytes({0x42, 0x03, 0xed, 0xa0, 0x80}), "All.text: invalid string value: data is not UTF-8 encoded"},
        {"overlong text", bytes({0x42, 0x02, 0xc0, 0x80}), "All.text: invalid string value: data is not UTF-8 encoded"},
        {"truncated sequence", bytes({0x42, 0x02, 'a', 0xe2}), "All.text: invalid string value: data is not UTF-8 encoded"},
        {"above U+10FFFF", bytes({0x42, 0x04, 0xf4, 0x90, 0x80, 0x80}), "All.text: invalid string value: data is not UTF-8 encoded"},
        {"bad byte after an ASCII run", bytes({0x42, 0x0a, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0xff}),
         "All.text: invalid string value: data is not UTF-8 encoded"},
        {"optional text not UTF-8", bytes({0x52, 0x01, 0xff}), "All.opt_text: invalid string value: data is not UTF-8 encoded"},
        {"map key not UTF-8", bytes({0x82, 0x01, 0x03, 0x0a, 0x01, 0xff}), "All.params: invalid string value: data is not UTF-8 encoded"},
        {"nested, innermost first", bytes({0x6a, 0x03, 0x0a, 0x01, 0xff}),
         "Leaf.text: All.leaf: invalid string value: data is not UTF-8 encoded"},
        {"in a repeated message", bytes({0x7a, 0x02, 0x10, 0x80}), "Leaf.number: All.leaves: invalid varint"},
        {"varint whose tenth byte exceeds 64 bits", bytes({0x08, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02}),
         "All.flag: invalid varint"},
        {"varint of eleven bytes", bytes({0x08, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}),
         "All.flag: invalid varint"},
        {"varint cut off by the input", bytes({0x01, 0x08}), "All.flag: invalid varint", true},
        {"field past the message, inside the input", bytes({0x02, 0x42, 0x02, 'a', 'b'}), "delimited length exceeded", true},
        {"nested field past its message", bytes({0x6a, 0x01, 0x0a, 0x01, 'a'}), "All.leaf: delimited length exceeded"},
        {"unknown field past the input", bytes({0xf9, 0x07, 0x01}), "buffer underflow"},
        {"unknown length-delimited past the input", bytes({0xfa, 0x07, 0x09}), "buffer underflow"},
        {"lone end group", bytes({0xfc, 0x07}), "unexpected end group tag"},
        {"group closed by another field's end", bytes({0xfb, 0x07, 0x08, 0x01, 0xf4, 0x07}), "unexpected end group tag"},
        {"end group of a known field", bytes({0x0c}), "All.flag: invalid wire type: EndGroup (expected Varint)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode_error<All>(c.raw ? c.body : framed(c.body)), prefix + c.error);
    }
}

TEST(Decode, SkipsUnknownFieldsOfEveryWireType) {
    auto in = framed(bytes({
        0xf8, 0x07, 0x96, 0x01,                          // 127, varint
        0xf9, 0x07, 1, 2, 3, 4, 5, 6, 7, 8,              // 127, 64-bit
        0xfa, 0x07, 0x02, 0xff, 0xff,                    // 127, length-delimited
        0xfd, 0x07, 1, 2, 3, 4,                          // 127, 32-bit
        0xfb, 0x07, 0x08, 0x01, 0x13, 0x0a, 0x00, 0x14, 0xfc, 0x07,  // group with a nested group
        0x08, 0x01,                                      // flag
    }));
    All m = w::decode_length_delimited<All>(in);
    All expected;
    expected.flag = true;
    EXPECT_EQ(m, expected);
    EXPECT_EQ(hex(w::encode_length_delimited(m)), "02 08 01");  // the unknown fields are dropped
}

TEST(Decode, RepeatedOccurrences) {
    struct Case {
        const char* what;
        w::Bytes body;
        All expected;
    };
    All scalar, merged, same_case, other_case, back_again, appended, map_last, low_bits, any_nonzero;
    scalar.u32 = 2;
    merged.leaf = Leaf{"a", 5};
    same_case.choice = Leaf{"a", 7};
    other_case.choice = std::string("z");
    back_again.choice = Leaf{"", 7};
    appended.texts = {"a", "b"};
    map_last.params = {{"k", bytes("2")}};
    low_bits.i32 = 5;
    low_bits.u32 = 0xffffffff;
    any_nonzero.flag = true;
    const Case cases[] = {
        {"scalar: last wins", bytes({0x18, 0x01, 0x18, 0x02}), scalar},
        {"message: merged", bytes({0x6a, 0x03, 0x0a, 0x01, 'a', 0x6a, 0x02, 0x10, 0x05}), merged},
        {"message: a later occurrence without text keeps it", bytes({0x6a, 0x05, 0x0a, 0x01, 'a', 0x10, 0x01, 0x6a, 0x02, 0x10, 0x05}), merged},
        {"oneof, same case: merged", bytes({0xa2, 0x01, 0x03, 0x0a, 0x01, 'a', 0xa2, 0x01, 0x02, 0x10, 0x07}), same_case},
        {"oneof, other case: replaced", bytes({0xa2, 0x01, 0x03, 0x0a, 0x01, 'a', 0xaa, 0x01, 0x01, 'z'}), other_case},
        {"oneof, back to a case: fresh", bytes({0xa2, 0x01, 0x03, 0x0a, 0x01, 'a', 0xaa, 0x01, 0x01, 'z', 0xa2, 0x01, 0x02, 0x10, 0x07}), back_again},
        {"repeated: appended", bytes({0x72, 0x01, 'a', 0x72, 0x01, 'b'}), appended},
        {"map: the last entry of a key wins", bytes({0x82, 0x01, 0x06, 0x0a, 0x01, 'k', 0x12, 0x01, '1', 0x82, 0x01, 0x06, 0x12, 0x01, '2', 0x0a, 0x01, 'k'}), map_last},
        {"32-bit fields keep the low 32 bits", bytes({0x10, 0x85, 0x80, 0x80, 0x80, 0x10, 0x18, 0xff, 0xff, 0xff, 0xff, 0x7f}), low_bits},
        {"bool: any non-zero varint", bytes({0x08, 0x02}), any_nonzero},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(w::decode_length_delimited<All>(framed(c.body)), c.expected);
    }
}

// A chain of N messages, each but the last holding the next one.
w::Bytes chain(int n, w::Bytes innermost = {}) {
    w::Bytes body = innermost;
    for (int i = 1; i < n; ++i) body = concat({{0x12}, framed(body)});
    return framed(body);
}

TEST(Decode, DepthLimit) {
    Chain c = w::decode_length_delimited<Chain>(chain(100));
    int levels = 1;
    for (const Chain* p = &c; p->next; p = &*p->next) ++levels;
    EXPECT_EQ(levels, 100);

    std::string path;
    for (int i = 0; i < 100; ++i) path += "Chain.next: ";
    EXPECT_EQ(decode_error<Chain>(chain(101)), prefix + path + "recursion limit reached");

    // The deepest decodable level reads its own fields but cannot skip unknown ones.
    EXPECT_EQ(decode_error<Chain>(chain(100, bytes({0x08, 0x01}))), "ok");
    EXPECT_EQ(decode_error<Chain>(chain(100, bytes({0x18, 0x01}))), prefix + path.substr(12) + "recursion limit reached");
}

TEST(DecodeError, TextAndDebugForms) {
    w::DecodeError e("invalid string value: data is not UTF-8 encoded");
    EXPECT_EQ(e.text(), prefix + "invalid string value: data is not UTF-8 encoded");
    EXPECT_EQ(e.debug(), "DecodeError { description: \"invalid string value: data is not UTF-8 encoded\", stack: [] }");
    e.push("Leaf", "text");
    e.push("All", "leaf");
    EXPECT_EQ(e.text(), prefix + "Leaf.text: All.leaf: invalid string value: data is not UTF-8 encoded");
    EXPECT_EQ(e.debug(),
              "DecodeError { description: \"invalid string value: data is not UTF-8 encoded\", "
              "stack: [(\"Leaf\", \"text\"), (\"All\", \"leaf\")] }");
}

TEST(Declaration, AFieldNumberZeroOrUsedTwiceIsRefused) {
    const auto declare = [](std::uint32_t a, std::uint32_t b) {
        std::vector<w::FieldInfo> fields(2);
        fields[0].number = a;
        fields[1].number = b;
        try {
            w::MessageInfo("M", std::move(fields));
        } catch (const w::DeclarationError& e) {
            return std::string(e.what());
        }
        return std::string("ok");
    };
    EXPECT_EQ(declare(1, 2), "ok");
    EXPECT_EQ(declare(1, 1), "field number 0 or declared twice in M");
    EXPECT_EQ(declare(0, 2), "field number 0 or declared twice in M");
    EXPECT_EQ(declare(1, 0x10000), "message declaration too large");
}

}  // namespace
