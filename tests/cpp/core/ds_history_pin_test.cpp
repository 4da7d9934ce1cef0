// History pins: SHA-256 over the room id bytes followed by the digest of each commit's encoding.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "codec/hex.hpp"
#include "zrc/data_science/shared/history_pin.hpp"

namespace dr = kelvo_data_room_api::proto::data_room;
using zrc::codec::hex_encode;
using zrc::data_science::shared::commit_digest;
using zrc::data_science::shared::generate_history_pin;
using zrc::data_science::shared::history_pin_from_digests;
using zrc::data_science::shared::HistoryPin;
using zrc::data_science::shared::sha256;

namespace {

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string hex(const HistoryPin& pin) { return hex_encode(pin); }

const std::string empty_digest = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

TEST(HistoryPin, KnownDigests) {
    EXPECT_EQ(hex(generate_history_pin({}, {})), empty_digest);
    EXPECT_EQ(hex(generate_history_pin(bytes("abc"), {})),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A commit whose encoding is empty still contributes the digest of the empty input.
    const dr::ConfigurationCommit empty;
    EXPECT_EQ(hex(commit_digest(empty)), empty_digest);
    std::vector<std::uint8_t> outer = bytes("abc");
    const auto d = commit_digest(empty);
    outer.insert(outer.end(), d.begin(), d.end());
    EXPECT_EQ(generate_history_pin(bytes("abc"), std::vector<dr::ConfigurationCommit>{empty}), sha256(outer));
}

TEST(HistoryPin, CoversRoomIdAndEveryCommitInOrder) {
    const std::vector<std::uint8_t> room = {0xab, 0xcd};
    const dr::ConfigurationCommit a{"a", "A", room, {1}, {}};
    const dr::ConfigurationCommit b{"b", "B", room, {2}, {}};
    // The commit's plain encoding: fields in tag order, no length prefix.
    EXPECT_EQ(commit_digest(a), sha256(std::vector<std::uint8_t>{0x0a, 0x01, 'a', 0x12, 0x01, 'A', 0x1a, 0x02, 0xab,
                                                                 0xcd, 0x22, 0x01, 0x01}));
    const auto ab = generate_history_pin(room, std::vector{a, b});
    EXPECT_EQ(ab, history_pin_from_digests(room, std::vector{commit_digest(a), commit_digest(b)}));
    EXPECT_EQ(ab, generate_history_pin(room, std::vector{a, b}));
    EXPECT_NE(ab, generate_history_pin(room, std::vector{b, a}));
    EXPECT_NE(ab, generate_history_pin(std::vector<std::uint8_t>{0xab, 0xce}, std::vector{a, b}));
    // The bytes of a room id and those of its hex text are different ids.
    EXPECT_NE(ab, generate_history_pin(bytes("abcd"), std::vector{a, b}));
    // A pin is not a chain of pins: each covers the whole history afresh.
    const auto pin_a = generate_history_pin(room, std::vector{a});
    std::vector<std::uint8_t> chained(pin_a.begin(), pin_a.end());
    const auto db = commit_digest(b);
    chained.insert(chained.end(), db.begin(), db.end());
    EXPECT_NE(ab, sha256(chained));
}

// A commit encoded for output is digested from that encoding: its length prefix, of one byte or
// several, is not part of what a pin takes.
TEST(HistoryPin, DigestOfLengthDelimitedEncoding) {
    const std::vector<std::uint8_t> room = {0xab, 0xcd};
    const dr::ConfigurationCommit commits[] = {
        {},
        {"a", "A", room, {1}, {}},
        {"a", std::string(200, 'n'), room, {1}, {}},
        {"a", std::string(20000, 'n'), room, {1}, {}},
    };
    for (const auto& c : commits) {
        const zrc::wire::Bytes encoded = zrc::wire::encode_length_delimited(c);
        EXPECT_EQ(commit_digest(std::span<const std::uint8_t>(encoded)), commit_digest(c)) << c.name.size();
    }
}

TEST(HistoryPin, IncrementalDigestMatchesOneShot) {
    zrc::data_science::shared::Sha256 h;
    h.update(bytes("ab"));
    auto copy = h;
    h.update(bytes("c"));
    EXPECT_EQ(hex(h.digest()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(copy.digest(), sha256(bytes("ab")));
    copy = h;
    EXPECT_EQ(copy.digest(), h.digest());
}

}  // namespace
