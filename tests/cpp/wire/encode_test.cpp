#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "support.hpp"
#include "test_messages.hpp"
#include "wire/frame.hpp"
#include "wire/varint.hpp"

using namespace wire_test;
namespace w = zrc::wire;

namespace {

struct EncodeCase {
    const char* what;
    All message;
    w::Bytes body;
};

All with(auto set) {
    All m;
    set(m);
    return m;
}

TEST(Encode, FieldsByPresenceAndKind) {
    const EncodeCase cases[] = {
        {"empty", All{}, {}},
        {"bool", with([](All& m) { m.flag = true; }), bytes({0x08, 0x01})},
        {"negative int32 takes ten bytes", with([](All& m) { m.i32 = -1; }),
         bytes({0x10, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01})},
        {"uint32", with([](All& m) { m.u32 = 300; }), bytes({0x18, 0xac, 0x02})},
        {"negative int64", with([](All& m) { m.i64 = -2; }),
         bytes({0x20, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01})},
        {"uint64 top bit", with([](All& m) { m.u64 = 1ull << 63; }),
         bytes({0x28, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01})},
        {"float", with([](All& m) { m.f32 = 1.0f; }), bytes({0x35, 0x00, 0x00, 0x80, 0x3f})},
        {"negative zero float left out", with([](All& m) { m.f32 = -0.0f; }), {}},
        {"NaN float written", with([](All& m) { m.f32 = std::nanf(""); }), bytes({0x35, 0x00, 0x00, 0xc0, 0x7f})},
        {"enum", with([](All& m) { m.color = Color::Green; }), bytes({0x38, 0x01})},
        {"enum without a name", with([](All& m) { m.color = static_cast<Color>(7); }), bytes({0x38, 0x07})},
        {"text", with([](All& m) { m.text = "hi"; }), bytes({0x42, 0x02, 'h', 'i'})},
        {"text of every UTF-8 length", with([](All& m) { m.text = "abcdefgh\u00e9\u20ac\U0001F600"; }),
         bytes({0x42, 0x11, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0xc3, 0xa9, 0xe2, 0x82, 0xac, 0xf0, 0x9f, 0x98, 0x80})},
        {"bytes", with([](All& m) { m.bytes = {0xff}; }), bytes({0x4a, 0x01, 0xff})},
        {"optional empty text", with([](All& m) { m.opt_text = ""; }), bytes({0x52, 0x00})},
        {"optional zero", with([](All& m) { m.opt_u64 = 0; }), bytes({0x58, 0x00})},
        {"optional zero float", with([](All& m) { m.opt_f32 = 0.0f; }), bytes({0x65, 0x00, 0x00, 0x00, 0x00})},
        {"present empty message", with([](All& m) { m.leaf.emplace(); }), bytes({0x6a, 0x00})},
        {"present message", with([](All& m) { m.leaf = Leaf{"a", 1}; }), bytes({0x6a, 0x05, 0x0a, 0x01, 'a', 0x10, 0x01})},
        {"repeated texts keep empty items", with([](All& m) { m.texts = {"", "a"}; }),
         bytes({0x72, 0x00, 0x72, 0x01, 'a'})},
        {"repeated messages", with([](All& m) { m.leaves = {Leaf{}, Leaf{"", 2}}; }),
         bytes({0x7a, 0x00, 0x7a, 0x02, 0x10, 0x02})},
        {"map in key order, defaults left out", with([](All& m) { m.params = {{"b", bytes("x")}, {"a", {}}, {"", bytes("y")}}; }),
         bytes({0x82, 0x01, 0x03, 0x12, 0x01, 'y', 0x82, 0x01, 0x03, 0x0a, 0x01, 'a', 0x82, 0x01, 0x06, 0x0a, 0x01, 'b',
                0x12, 0x01, 'x'})},
        {"map with a default message value", with([](All& m) { m.leaf_map = {{"k", Leaf{}}}; }),
         bytes({0x8a, 0x01, 0x03, 0x0a, 0x01, 'k'})},
        {"map entry with default key and message value", with([](All& m) { m.leaf_map = {{"", Leaf{}}}; }),
         bytes({0x8a, 0x01, 0x00})},
        {"map with a message value", with([](All& m) { m.leaf_map = {{"k", Leaf{"", 1}}}; }),
         bytes({0x8a, 0x01, 0x07, 0x0a, 0x01, 'k', 0x12, 0x02, 0x10, 0x01})},
        {"oneof with an empty message", with([](All& m) { m.choice = Leaf{}; }), bytes({0xa2, 0x01, 0x00})},
        {"oneof with an empty text", with([](All& m) { m.choice = std::string(); }), bytes({0xaa, 0x01, 0x00})},
        {"oneof with a fieldless message", with([](All& m) { m.choice = Empty{}; }), bytes({0x9a, 0x01, 0x00})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w::Bytes out = {0xee};
        w::encode_fields(c.message, out);
        EXPECT_EQ(hex(out), hex(concat({{0xee}, c.body})));
        EXPECT_EQ(w::encoded_len(c.message), c.body.size());
        EXPECT_EQ(hex(w::encode_length_delimited(c.message)), hex(framed(c.body)));
        All back = w::decode_length_delimited<All>(framed(c.body));
        if (std::isnan(c.message.f32)) EXPECT_TRUE(std::isnan(back.f32));  // NaN equals nothing
        else EXPECT_EQ(back, c.message);
    }
}

TEST(Encode, DeclarationOrderAndNestedLengths) {
    // `next` is declared (and written) before `value`, though its number is higher.
    Chain c;
    c.value = 2;
    c.next.emplace().value = 1;
    EXPECT_EQ(hex(w::encode_length_delimited(c)), hex(bytes({0x06, 0x12, 0x02, 0x08, 0x01, 0x08, 0x02})));

    // Lengths that need two-byte varints at several levels.
    All big;
    big.leaves.assign(3, Leaf{std::string(200, 'x'), 1});
    big.leaf = Leaf{std::string(130, 'y'), 0};
    auto encoded = w::encode_length_delimited(big);
    EXPECT_EQ(encoded.size(), 2 + w::encoded_len(big));
    EXPECT_EQ(w::decode_length_delimited<All>(encoded), big);

    // Three-byte lengths, in a message far larger than anything encoded before it.
    All huge;
    huge.leaves.assign(20, Leaf{std::string(20000, 'z'), 3});
    const w::Bytes leaf = concat({{0x0a}, framed(bytes(huge.leaves[0].text)), {0x10, 0x03}});
    const w::Bytes item = concat({{0x7a}, framed(leaf)});
    w::Bytes body;
    for (int i = 0; i < 20; ++i) body.insert(body.end(), item.begin(), item.end());
    ASSERT_EQ(framed(leaf).size(), leaf.size() + 3);
    const w::Bytes encoded_huge = w::encode_length_delimited(huge);
    EXPECT_EQ(encoded_huge.size(), body.size() + 3);
    EXPECT_TRUE(encoded_huge == framed(body));  // too long to print on failure
}

TEST(Encode, ComparedWithGivenBytes) {
    Chain c;
    c.value = 2;
    c.next.emplace().value = 1;
    const w::Bytes exact = w::encode_length_delimited(c);
    EXPECT_TRUE(w::encodes_length_delimited_to(c, exact));
    // Bytes after the message are not the decoder's either.
    EXPECT_TRUE(w::encodes_length_delimited_to(c, concat({exact, {0x00, 0xff}})));
    w::Bytes changed = exact;
    changed.back() ^= 1;
    const w::Bytes others[] = {
        {},
        w::Bytes(exact.begin(), exact.end() - 1),
        changed,
        // The same message, its fields in another order: it decodes alike, but is not this encoding.
        bytes({0x06, 0x08, 0x02, 0x12, 0x02, 0x08, 0x01}),
    };
    for (const auto& other : others) EXPECT_FALSE(w::encodes_length_delimited_to(c, other)) << hex(other);
    EXPECT_EQ(w::decode_length_delimited<Chain>(others[3]), c);
}

// The encoder writes into blocks of memory and moves on to another when one is full: texts of
// many lengths, some larger than any block, put the block ends at every kind of place (inside a
// text, between a length and its bytes, inside a key). Each byte is checked, and comparing with
// given bytes must see a change in any of them.
TEST(Encode, LargeMessagesAcrossBlocks) {
    for (std::size_t scale : {1u, 7u, 61u}) {
        SCOPED_TRACE(scale);
        All m;
        w::Bytes body;
        for (std::uint32_t i = 1; i < 128; ++i) {  // numbers of one-byte varints
            std::string text(i * scale + (i % 5 == 0 ? 9000 : 0), 'a');
            for (std::size_t k = 0; k < text.size(); ++k) text[k] = static_cast<char>('a' + (k * 7 + i) % 26);
            const w::Bytes leaf = concat({{0x0a}, framed(bytes(text)), bytes({0x10, static_cast<int>(i)})});
            body = concat({body, {0x7a}, framed(leaf)});
            m.leaves.push_back(Leaf{std::move(text), i});
        }
        const w::Bytes encoded = w::encode_length_delimited(m);
        ASSERT_TRUE(encoded == framed(body));  // too long to print on failure
        EXPECT_EQ(w::encoded_len(m), body.size());
        w::Bytes appended = {0xee};
        w::encode_fields(m, appended);
        EXPECT_TRUE(appended == concat({{0xee}, body}));
        EXPECT_TRUE(w::encodes_length_delimited_to(m, encoded));
        for (std::size_t at : {std::size_t{0}, encoded.size() / 3, encoded.size() / 2, encoded.size() - 1}) {
            w::Bytes changed = encoded;
            changed[at] ^= 1;
            EXPECT_FALSE(w::encodes_length_delimited_to(m, changed)) << at;
        }
    }
}

TEST(Encode, MapsInsideMapEntries) {
    Nest n;
    n.alls[1].params = {{"a", bytes("x")}, {"b", bytes("y")}};
    n.alls[2].leaf_map = {{"k", Leaf{"", 1}}};
    n.alls[3].flag = true;
    const auto entry = [](int key, const w::Bytes& all) {
        return concat({{0x0a}, framed(concat({bytes({0x08, key, 0x12}), framed(all)}))});
    };
    const w::Bytes body = concat({
        entry(1, bytes({0x82, 0x01, 0x06, 0x0a, 0x01, 'a', 0x12, 0x01, 'x', 0x82, 0x01, 0x06, 0x0a, 0x01, 'b', 0x12, 0x01, 'y'})),
        entry(2, bytes({0x8a, 0x01, 0x07, 0x0a, 0x01, 'k', 0x12, 0x02, 0x10, 0x01})),
        entry(3, bytes({0x08, 0x01})),
    });
    expect_encoding(n, body);
}

}  // namespace

// The size of a varint is computed without writing it: it must agree with what is written at both
// ends of every width, zero and the largest value included.
TEST(Encode, VarintSizeAgreesWithWrittenLength) {
    std::uint8_t buffer[10];
    const auto written = [&](std::uint64_t v) { return static_cast<std::size_t>(w::write_varint(buffer, v) - buffer); };
    for (unsigned width = 0; width < 64; ++width) {
        const std::uint64_t low = std::uint64_t{1} << width;
        for (const std::uint64_t v : {low - 1, low, low | (low - 1)}) EXPECT_EQ(w::varint_size(v), written(v)) << v;
    }
    EXPECT_EQ(w::varint_size(~std::uint64_t{0}), 10u);
}

// Framed bytes are copied in words by their length: every length up to past the longest copied
// so is copied whole, and not a byte beyond it.
TEST(Encode, FrameCopiesEveryLengthExactly) {
    std::uint8_t from[48];
    for (std::size_t i = 0; i < sizeof from; ++i) from[i] = static_cast<std::uint8_t>(i + 1);
    for (std::size_t n = 0; n <= 40; ++n) {
        std::uint8_t to[50] = {};
        w::Cursor c(to + 1);
        c.raw(std::span<const std::uint8_t>(from, n));
        EXPECT_EQ(c.end(), to + 1 + n);
        EXPECT_EQ(to[0], 0) << n;
        EXPECT_TRUE(std::equal(from, from + n, to + 1)) << n;
        EXPECT_TRUE(std::all_of(to + 1 + n, std::end(to), [](std::uint8_t b) { return b == 0; })) << n;
    }
}
