// The versioned data science room and commit documents: reading, writing, dispatch by version,
// and the texts of the front end's own failures.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "core/ds_v9_room_fixtures.hpp"
#include "zrc/data_science/commit/commit.hpp"
#include "zrc/data_science/data_room/data_room.hpp"
#include "zrc/error/error.hpp"

namespace dr = kelvo_data_room_api::proto::data_room;
namespace ds = zrc::data_science;
using ds::commit::DataScienceCommit;
using ds::data_room::DataScienceDataRoom;
using namespace ds_room_test;

namespace {

const std::string all_keys = "`v4`, `v5`, `v6`, `v7`, `v8`, `v9`, `v10`, `v11`, `v12`, `v13`, `v14`, `v15`, `v16`";

// TEXT read as DOC and written back, or "error: " and the reader's text (with its position).
template <class Doc>
std::string rewrite(const std::string& text) {
    try {
        return Doc::from_json(text).to_json();
    } catch (const zrc::json::Error& e) {
        return "error: " + e.text();
    }
}

std::span<const std::uint8_t> bytes(const std::string& s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }
std::string text(const zrc::wire::Bytes& b) { return {b.begin(), b.end()}; }

struct Case {
    std::string input;
    std::string expected;
};

TEST(DataScienceDataRoom, Reading) {
    const std::string config = Config{}.json();
    const std::string room = R"({"static":)" + config + "}";
    const Case cases[] = {
        {" {\n \"v9\" :\t" + room + " } \r\n", R"({"v9":)" + room + "}"},
        {R"({"\u0076\u0031\u0030":)" + room + "}", R"({"v10":)" + room + "}"},
        {R"({"V9":)" + room + "}", "error: unknown variant `V9`, expected one of " + all_keys + " at line 1 column 5"},
        {R"({"v3":{}})", "error: unknown variant `v3`, expected one of " + all_keys + " at line 1 column 5"},
        {R"({"v17":{}})", "error: unknown variant `v17`, expected one of " + all_keys + " at line 1 column 6"},
        // A bare version key is a variant without its room; the error carries no position.
        {R"("v9")", "error: invalid type: unit variant, expected newtype variant"},
        {R"("v1")", "error: unknown variant `v1`, expected one of " + all_keys + " at line 1 column 4"},
        {"{}", "error: expected value at line 1 column 2"},
        {"", "error: EOF while parsing a value at line 1 column 0"},
        {"[]", "error: expected value at line 1 column 1"},
        {R"({1:2})", "error: invalid type: integer `1`, expected variant identifier at line 1 column 2"},
        {R"({"v9" )", "error: EOF while parsing an object at line 1 column 6"},
        {R"({"v9" 1})", "error: expected `:` at line 1 column 7"},
        {R"({"v9":)" + room + R"(,"v10":)" + room + "}", "error: expected value at line 1 column " +
                                                             std::to_string(6 + room.size())},
        {R"({"v9":)" + room, "error: EOF while parsing an object at line 1 column " + std::to_string(6 + room.size())},
        {R"({"v9":)" + room + "} x", "error: trailing characters at line 1 column " + std::to_string(9 + room.size())},
        // Members the version reader ignores are not written back.
        {R"({"v9":{"static":)" + config.substr(0, config.size() - 1) + R"(,"comment":[1,{"a":null}]}}})",
         R"({"v9":)" + room + "}"},
        // The oldest versions read their own records.
        {R"({"v8":{"static":{}}})", "error: missing field `id` at line 1 column 18"},
        {R"({"v5":{}})", "error: expected value at line 1 column 8"},
        {R"({"v4":{"static":[]}})",
         "error: invalid length 0, expected struct DataScienceDataRoomConfigurationV4 with 14 elements at line 1 column 18"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewrite<DataScienceDataRoom>(c.input), c.expected) << c.input;
}

TEST(DataScienceDataRoom, DeepNestingInAnIgnoredMember) {
    // The room object, its version member and the configuration open three levels; an ignored
    // member nests the rest.
    const std::string config = Config{}.json();
    const std::string room = R"({"v9":{"static":)" + config.substr(0, config.size() - 1) + R"(,"x":)" +
                             std::string(124, '[') + std::string(124, ']') + "}}}";
    EXPECT_EQ(rewrite<DataScienceDataRoom>(room), static_room("v9", Config{}));
    const std::string deeper = R"({"v9":{"static":)" + config.substr(0, config.size() - 1) + R"(,"x":)" +
                               std::string(125, '[') + std::string(125, ']') + "}}}";
    EXPECT_NE(rewrite<DataScienceDataRoom>(deeper).find("error: recursion limit exceeded at line 1 column "),
              std::string::npos);
}

// Every version on the v9 shape reads with its own record names in the reader's texts.
TEST(DataScienceDataRoom, RecordNamesPerVersion) {
    auto starts = [](const std::string& text, const std::string& prefix) { return text.substr(0, prefix.size()) == prefix; };
    for (int v = 9; v <= 16; ++v) {
        const std::string n = std::to_string(v);
        const std::string key = R"({"v)" + n + R"(":)";
        EXPECT_TRUE(starts(rewrite<DataScienceDataRoom>(key + R"({"static":[]}})"),
                           "error: invalid length 0, expected struct DataScienceDataRoomConfigurationV" + n + " with 17 elements"))
            << n;
        EXPECT_TRUE(starts(rewrite<DataScienceDataRoom>(key + R"({"interactive":[]}})"),
                           "error: invalid length 0, expected struct InteractiveDataScienceDataRoomV" + n + " with 3 elements"))
            << n;
        EXPECT_TRUE(starts(rewrite<DataScienceDataRoom>(key + R"({"shared":1}})"),
                           "error: unknown variant `shared`, expected `static` or `interactive`"))
            << n;
        EXPECT_TRUE(starts(rewrite<DataScienceCommit>(key + "[]}"),
                           "error: invalid length 0, expected struct DataScienceCommitV" + n + " with 5 elements"))
            << n;
    }
}

TEST(DataScienceCommit, Reading) {
    const std::string c = commit("c1", initial_pin(), sql_node("q"));
    const Case cases[] = {
        {" { \"v9\" : " + c + " }\n", R"({"v9":)" + c + "}"},
        {R"({"v10":)" + c + "}", R"({"v10":)" + c + "}"},
        {R"({"V9":)" + c + "}", "error: unknown variant `V9`, expected one of " + all_keys + " at line 1 column 5"},
        {R"({"v09":)" + c + "}", "error: unknown variant `v09`, expected one of " + all_keys + " at line 1 column 6"},
        {R"({"v 9":)" + c + "}", "error: unknown variant `v 9`, expected one of " + all_keys + " at line 1 column 6"},
        {R"("v9")", "error: invalid type: unit variant, expected newtype variant"},
        {R"({"v9":)" + c + R"(,"v9":)" + c + "}", "error: expected value at line 1 column " + std::to_string(6 + c.size())},
        {R"({"v9":[]})", "error: invalid length 0, expected struct DataScienceCommitV9 with 5 elements at line 1 column 8"},
        {R"({"v10":[]})", "error: invalid length 0, expected struct DataScienceCommitV10 with 5 elements at line 1 column 9"},
        {R"({"v9":1})", "error: invalid type: integer `1`, expected struct DataScienceCommitV9 at line 1 column 7"},
        {R"({"v6":{}})", "error: missing field `id` at line 1 column 8"},
    };
    for (const auto& x : cases) EXPECT_EQ(rewrite<DataScienceCommit>(x.input), x.expected) << x.input;
}

TEST(DataScienceDataRoom, CompileAndVerify) {
    Config config;
    config.nodes = "[" + raw_leaf("a") + "]";
    const std::string commits = "[" + commit("c1", initial_pin(), sql_node("q", "a")) + "," +
                                commit("c2", initial_pin(), sql_node("r", "a")) + "]";
    const auto doc = DataScienceDataRoom::from_json(" " + interactive_room("v9", config, commits) + " ");
    const auto out = DataScienceDataRoom::compile(doc);
    EXPECT_EQ(text(out.high_level), interactive_room("v9", config, commits));
    EXPECT_EQ(out.commit_context.index(), 5u);
    ASSERT_EQ(out.commits.size(), 2u);
    for (const auto& c : out.commits) {
        // A varint byte count, then exactly that many bytes.
        ASSERT_LT(c[0], 0x80);
        EXPECT_EQ(c.size(), 1u + c[0]);
    }
    const auto decoded = zrc::wire::decode_length_delimited<dr::ConfigurationCommit>(out.commits[1]);
    EXPECT_EQ(decoded.id, "c2");

    const auto verified = DataScienceDataRoom::verify(out.data_room, out.commits, out.high_level);
    EXPECT_EQ(verified.to_json(), text(out.high_level));

    // Extra bytes after a counted message are not read.
    auto padded = out.data_room;
    padded.push_back(0xff);
    auto padded_commits = out.commits;
    padded_commits[0].push_back(0x00);
    EXPECT_NO_THROW(DataScienceDataRoom::verify(padded, padded_commits, out.high_level));

    // Each case is verified in both forms, which must agree: the same failure, or the same room
    // given as its JSON.
    auto failure = [&](const zrc::wire::Bytes& room, const std::vector<zrc::wire::Bytes>& cs, const std::string& high) {
        const std::vector<std::span<const std::uint8_t>> views(cs.begin(), cs.end());
        std::string as_json;
        try {
            as_json = text(DataScienceDataRoom::verify_to_json(room, views, bytes(high)));
        } catch (const zrc::error::VerificationError& e) {
            as_json = "failed: " + e.text();
        }
        try {
            EXPECT_EQ(as_json, DataScienceDataRoom::verify(room, cs, bytes(high)).to_json());
            return std::string("verified");
        } catch (const zrc::error::VerificationError& e) {
            EXPECT_EQ(as_json, "failed: " + e.text());
            return std::string(e.encoding_failed() ? "encoding: " : "") + e.text();
        }
    };
    const std::string high = text(out.high_level);
    // Decoding comes first, even when the high-level document is broken too.
    EXPECT_EQ(failure({}, out.commits, "{"), R"(failed to decode DataRoom: DecodeError { description: "invalid varint", stack: [] })");
    EXPECT_EQ(failure({5, 1}, out.commits, "{"),
              R"(failed to decode DataRoom: DecodeError { description: "buffer underflow", stack: [] })");
    EXPECT_EQ(failure(out.data_room, {out.commits[0], {}}, "{"),
              R"(failed to decode ConfigurationCommit: DecodeError { description: "invalid varint", stack: [] })");
    EXPECT_EQ(failure(out.data_room, out.commits, R"({"v17":{}})"),
              R"(Failed to decode input: Error("unknown variant `v17`, expected one of )" + all_keys +
                  R"(", line: 1, column: 6))");
    EXPECT_EQ(failure(out.data_room, out.commits, "{\"v9\":{\"static\":{\"id\":\"\xff\"}}}"),
              R"(Failed to decode input: Error("invalid unicode code point", line: 1, column: 25))");
    // The room must give exactly the commits given, in their order.
    const auto mismatch = failure(out.data_room, {out.commits[1], out.commits[0]}, high);
    EXPECT_EQ(mismatch.substr(0, 20), "Expected: (DataRoom ");
    EXPECT_NE(mismatch.find(" but got: (DataRoom "), std::string::npos);
    EXPECT_EQ(failure(out.data_room, {out.commits[0]}, high).substr(0, 10), "Expected: ");
    EXPECT_EQ(failure(out.data_room, {out.commits[0], out.commits[1], out.commits[1]}, high).substr(0, 10), "Expected: ");
    // The same room under v10 compiles to the same messages.
    EXPECT_EQ(failure(out.data_room, out.commits, interactive_room("v10", config, commits)), "verified");

    Config broken = config;
    broken.dav_secret = R"("**")";
    EXPECT_EQ(failure(out.data_room, out.commits, static_room("v9", broken)),
              "encoding: encoding to encoded type failed: Failed to decode dav secret id: Invalid byte 42, offset 0.");
}

TEST(DataScienceDataRoom, CompileErrorsPassUnchanged) {
    Config config;
    config.nodes = "[" + sql_node("q", "missing") + "]";
    try {
        DataScienceDataRoom::compile(DataScienceDataRoom::from_json(static_room("v10", config)));
        FAIL();
    } catch (const zrc::error::CompileError& e) {
        EXPECT_EQ(e.text(), "No node found for 'missing'");
    }
}

TEST(DataScienceDataRoom, UpgradeToLatest) {
    const std::string v9 = interactive_room("v9", Config{}, "[" + commit("c", initial_pin(), sql_node("q")) + "]", true);
    // The newest version built so far.
    const std::string newest = "v16";
    const std::string latest = interactive_room(newest, Config{}, "[" + commit("c", initial_pin(), sql_node("q")) + "]", true);
    EXPECT_EQ(DataScienceDataRoom::upgrade_to_latest(DataScienceDataRoom::from_json(v9)).to_json(), latest);
    EXPECT_EQ(DataScienceDataRoom::upgrade_to_latest(DataScienceDataRoom::from_json(latest)).to_json(), latest);
    EXPECT_EQ(DataScienceDataRoom::upgrade_to_latest(DataScienceDataRoom::from_json(static_room("v9", Config{}))).to_json(),
              static_room(newest, Config{}));
}

TEST(DataScienceCommit, CompileAndVerify) {
    Config config;
    config.nodes = "[" + raw_leaf("a") + "]";
    const auto room = DataScienceDataRoom::compile(DataScienceDataRoom::from_json(interactive_room("v9", config)));
    const std::string c1 = commit("c1", initial_pin(), sql_node("q", "a"));

    // The context must be of the commit's version, even though v9 and v10 commits read alike.
    try {
        DataScienceCommit::compile(DataScienceCommit::from_json(R"({"v10":)" + c1 + "}"), room.commit_context);
        FAIL();
    } catch (const zrc::error::CompileError& e) {
        EXPECT_EQ(e.text(), "Incompatible compile context");
    }

    const auto first = DataScienceCommit::compile(DataScienceCommit::from_json("{ \"v9\" :\n" + c1 + "}"), room.commit_context);
    EXPECT_EQ(text(first.high_level), R"({"v9":)" + c1 + "}");
    EXPECT_EQ(first.commit_context.index(), 5u);

    auto verify = [&](const zrc::wire::Bytes& low, const std::string& high, const ds::shared::CommitCompileContext& context) {
        try {
            return DataScienceCommit::verify(low, bytes(high), context).to_json();
        } catch (const zrc::error::VerificationError& e) {
            return std::string(e.encoding_failed() ? "encoding: " : "") + e.text();
        }
    };
    const std::string high = text(first.high_level);
    // Verified against the context the commit was compiled on, not the grown one.
    EXPECT_EQ(verify(first.commit, high, room.commit_context), high);
    auto padded = first.commit;
    padded.push_back(0x07);
    EXPECT_EQ(verify(padded, high, room.commit_context), high);
    EXPECT_EQ(verify({}, "{", room.commit_context),
              R"(failed to decode ConfigurationCommit: DecodeError { description: "invalid varint", stack: [] })");
    EXPECT_EQ(verify({9, 0}, "{", room.commit_context),
              R"(failed to decode ConfigurationCommit: DecodeError { description: "buffer underflow", stack: [] })");
    EXPECT_EQ(verify(first.commit, "{", room.commit_context),
              R"(Failed to decode input header: Error("EOF while parsing a value", line: 1, column: 1))");
    EXPECT_EQ(verify(first.commit, R"({"v10":)" + c1 + "}", room.commit_context), "Incompatible commit version");
    EXPECT_EQ(verify(first.commit, high, first.commit_context),
              "encoding: encoding to encoded type failed: Merge conflict: Trying to add node that was added previously");
    auto other = first.commit;
    other.back() ^= 1;
    EXPECT_EQ(verify(other, high, room.commit_context).substr(0, 32), "Expected: ConfigurationCommit { ");

    // The next commit compiles against the grown context, and names the pin the first one made.
    const auto second = DataScienceCommit::compile(
        DataScienceCommit::from_json(R"({"v9":)" + commit("c2", initial_pin(), sql_node("r", "a")) + "}"),
        first.commit_context);
    EXPECT_EQ(second.commit_context.index(), 5u);
}

}  // namespace
