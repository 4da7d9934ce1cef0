// Commits of v9 and v10 rooms: compiling against the commit compile context, the merge rule for
// commits made on an older state, the analysts' permission elements, and the context's pins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ds_v9_room_fixtures.hpp"
#include "json/json.hpp"
#include "zrc/data_science/v9/version.hpp"
#include "zrc/error/error.hpp"

namespace dr = kelvo_data_room_api::proto::data_room;
namespace v9 = zrc::data_science::v9;
namespace v9_shape = zrc::data_science::v9_shape;
using namespace ds_room_test;
using CommitV9 = v9::commit::DataScienceCommitV9;
using ContextV9 = v9::shared::CommitCompileContextV9;
using zrc::codec::hex_decode;
using zrc::codec::hex_encode;

namespace {

const std::string analyst_of_q0 = R"([{"user":"p@x","permissions":[{"analyst":{"nodeId":"q0"}}]}])";

// A room with the leaf "a", the SQL node "q0" and PARTICIPANTS, compiled interactively.
ContextV9 fresh_context(bool force_spark = false, const std::string& participants = analyst_of_q0) {
    Config config;
    config.nodes = "[" + raw_leaf("a") + "," + sql_node("q0", "a") + "]";
    config.participants = participants;
    config.force_spark = force_spark;
    return v9::V9::compile_room(zrc::json::from_str<v9::data_room::DataScienceDataRoomV9>(interactive_body(config)))
        .context;
}

// A compiled commit, decoded.
struct Compiled {
    dr::ConfigurationCommit commit;
    ContextV9 context;
    zrc::wire::Bytes encoding;
};

Compiled compile(const std::string& commit, ContextV9 context) {
    auto out = v9::V9::compile_commit(zrc::json::from_str<CommitV9>(commit), std::move(context));
    auto decoded = zrc::wire::decode_length_delimited<dr::ConfigurationCommit>(out.commit);
    return {std::move(decoded), std::move(out.context), std::move(out.commit)};
}

std::string error(const std::string& commit, ContextV9 context) {
    try {
        compile(commit, std::move(context));
        return "compiled";
    } catch (const zrc::error::CompileError& e) {
        return e.text();
    }
}

std::string hex(const v9_shape::shared::HistoryPin& pin) { return hex_encode(pin); }

// Per modification: "add " or "change " and the element id.
std::vector<std::string> modifications(const dr::ConfigurationCommit& c) {
    std::vector<std::string> out;
    for (const auto& m : c.modifications) {
        if (const auto* a = std::get_if<dr::AddModification>(&m.modification)) out.push_back("add " + a->element->id);
        if (const auto* x = std::get_if<dr::ChangeModification>(&m.modification)) out.push_back("change " + x->element->id);
    }
    return out;
}

// The node ids on which the user permission of modification I grants analyst rights, in order.
std::vector<std::string> analysed(const dr::ConfigurationCommit& c, std::size_t i) {
    const auto& m = c.modifications[i].modification;
    const auto* a = std::get_if<dr::AddModification>(&m);
    const auto& element = a ? *a->element : *std::get<dr::ChangeModification>(m).element;
    std::vector<std::string> out;
    for (const auto& p : std::get<dr::UserPermission>(element.element).permissions) {
        if (const auto* e = std::get_if<dr::ExecuteComputePermission>(&p.permission)) out.push_back(e->compute_node_id);
    }
    return out;
}

using Ids = std::vector<std::string>;

TEST(CommitCompileV9, FirstCommitOnTheInitialPin) {
    const auto out = compile(commit("c1", initial_pin(), sql_node("q", "a"), R"(["n@x"])"), fresh_context());
    EXPECT_EQ(out.commit.id, "c1");
    EXPECT_EQ(out.commit.name, "Commit c1");
    EXPECT_EQ(out.commit.data_room_id, hex_decode(room_id));
    // The pin the commit was made on, not its new one.
    EXPECT_EQ(hex_encode(out.commit.data_room_history_pin), initial_pin());
    EXPECT_EQ(modifications(out.commit), (Ids{"add q", "add participant_n@x"}));
    EXPECT_EQ(analysed(out.commit, 1), (Ids{"q"}));

    const auto room = hex_decode(room_id);
    const auto pins = out.context.all_pins(room);
    ASSERT_EQ(pins.size(), 2u);
    EXPECT_EQ(hex(pins[0]), initial_pin());
    EXPECT_EQ(pins[1], zrc::data_science::shared::generate_history_pin(room, std::vector{out.commit}));
    ASSERT_EQ(out.context.participants.size(), 2u);
    EXPECT_EQ(out.context.participants[1].user, "n@x");
    EXPECT_TRUE(v9_shape::shared::find_node(out.context.nodes, "q"));
}

// The commit's head is framed by hand: its bytes are the engine's, empty fields left out.
TEST(CommitCompileV9, EncodingIsTheEngines) {
    for (const std::string& room : {room_id, std::string()}) {
        const std::string pin = hex_encode(zrc::data_science::shared::sha256(hex_decode(room)));
        for (const std::string id : {"c1", ""}) {
            const auto out = compile(commit(id, pin, sql_node("q", "a"), R"(["n@x","p@x"])", "[]", room), fresh_context());
            EXPECT_EQ(out.commit.data_room_id, hex_decode(room));
            zrc::wire::Bytes engine;
            zrc::wire::encode_length_delimited(out.commit, engine);
            EXPECT_EQ(out.encoding, engine) << "room '" << room << "', id '" << id << "'";
        }
    }
}

TEST(CommitCompileV9, Failures) {
    const std::string pin = initial_pin();
    const struct {
        std::string commit;
        std::string expected;
    } cases[] = {
        {commit("c", pin, sql_node("q"), "[]", "[]", "0a0bzc"),
         "Failed to decode enclave_data_room_id: Invalid character 'z' at position 4"},
        {commit("c", pin.substr(1), sql_node("q")), "Failed to decode history_pin: Odd number of digits"},
        {commit("c", pin.substr(2), sql_node("q")), "History pin does not refer to an existing history"},
        {commit("c", std::string(64, '0'), sql_node("q")), "History pin does not refer to an existing history"},
        // The pin of the room id's text, not of its bytes.
        {commit("c", hex_encode(zrc::data_science::shared::sha256(zrc::wire::Bytes(room_id.begin(), room_id.end()))),
                sql_node("q")),
         "History pin does not refer to an existing history"},
        {commit("c", pin, sql_node("a")), "Node with id a already exists"},
        {commit("c", pin, sql_node("q", "nowhere")), "No node found for 'nowhere'"},
        {commit("c", pin, sql_node("q"), "[]", R"([{"id":"x","attestationProtoBase64":"$","workerProtocol":1}])"),
         "Failed to decode base64 attestation spec 'x': Invalid byte 36, offset 0."},
        {commit("c", pin, R"({"id":"q","name":"q","kind":{"computation":{"kind":{"post":{"specificationId":"s","dependency":"a","useMockBackend":false}}}}})"),
         "Post computation nodes no longer supported"},
    };
    for (const auto& c : cases) EXPECT_EQ(error(c.commit, fresh_context()), c.expected) << c.commit;

    // On an older state, a node that exists by now is a merge conflict.
    const auto first = compile(commit("c1", pin, sql_node("q", "a")), fresh_context());
    EXPECT_EQ(error(commit("c2", pin, sql_node("q", "a")), first.context),
              "Merge conflict: Trying to add node that was added previously");
    EXPECT_EQ(error(commit("c2", pin, sql_node("a")), first.context),
              "Merge conflict: Trying to add node that was added previously");
    EXPECT_EQ(error(commit("c2", hex(first.context.all_pins(hex_decode(room_id))[1]), sql_node("q", "a")), first.context),
              "Node with id q already exists");
}

// A room id is decoded once for the commits that name it: one that fails to decode fails every
// time, and the next room id is decoded anew.
TEST(CommitCompileV9, RoomIdsOfCommitsInTurn) {
    const std::string pin = initial_pin();
    const std::string bad = commit("c", pin, sql_node("q"), "[]", "[]", "0a0bzc");
    const std::string bad_error = "Failed to decode enclave_data_room_id: Invalid character 'z' at position 4";
    EXPECT_EQ(compile(commit("c", pin, sql_node("q")), fresh_context()).commit.data_room_id, hex_decode(room_id));
    EXPECT_EQ(error(bad, fresh_context()), bad_error);
    EXPECT_EQ(error(bad, fresh_context()), bad_error);
    EXPECT_EQ(compile(commit("c", pin, sql_node("q")), fresh_context()).commit.data_room_id, hex_decode(room_id));
    const std::string other_pin = hex_encode(zrc::data_science::shared::sha256(hex_decode("0a0b")));
    EXPECT_EQ(compile(commit("c", other_pin, sql_node("q"), "[]", "[]", "0a0b"), fresh_context()).commit.data_room_id,
              hex_decode("0a0b"));
    EXPECT_EQ(error(commit("c", pin, sql_node("q"), "[]", "[]", "0a0b"), fresh_context()),
              "History pin does not refer to an existing history");
}

TEST(CommitCompileV9, CommitsOnTheSamePinMergeInEitherOrder) {
    const std::string pin = initial_pin();
    const auto room = hex_decode(room_id);
    for (const auto& [x, y] : {std::pair{"r", "s"}, std::pair{"s", "r"}}) {
        const auto first = compile(commit("c1", pin, sql_node(x, "a")), fresh_context());
        const auto second = compile(commit("c2", pin, sql_node(y, "a")), first.context);
        EXPECT_EQ(hex_encode(second.commit.data_room_history_pin), pin);
        // The history stays linear in compile order.
        EXPECT_EQ(second.context.all_pins(room).back(),
                  zrc::data_science::shared::generate_history_pin(room, std::vector{first.commit, second.commit}));
    }
}

TEST(CommitCompileV9, CommitWithAnotherRoomIdPinsItsOwnHistory) {
    const auto first = compile(commit("c1", initial_pin(), sql_node("r", "a")), fresh_context());
    const std::string other = "ff";
    const auto other_id = hex_decode(other);
    const std::string other_initial = hex_encode(zrc::data_science::shared::sha256(other_id));
    const auto second = compile(commit("c2", other_initial, sql_node("s", "a"), "[]", "[]", other), first.context);
    // Every pin of the history, the first commit's included, is taken over the new room id.
    EXPECT_EQ(second.context.all_pins(other_id),
              (std::vector{zrc::data_science::shared::sha256(other_id), first.context.all_pins(hex_decode(room_id))[1],
                           zrc::data_science::shared::generate_history_pin(other_id,
                                                                              std::vector{first.commit, second.commit})}));
    // Back on the first room id, the pins go on from the whole history again.
    const auto third = compile(commit("c3", initial_pin(), sql_node("t", "a")), second.context);
    EXPECT_EQ(third.context.all_pins(hex_decode(room_id)).back(),
              zrc::data_science::shared::generate_history_pin(
                  hex_decode(room_id), std::vector{first.commit, second.commit, third.commit}));
}

TEST(CommitCompileV9, AnalystElements) {
    const std::string pin = initial_pin();
    // An existing participant on the newest state: a change holding all its permissions, the new
    // ones last.
    const auto newest = compile(commit("c1", pin, sql_node("q", "a"), R"(["p@x"])"), fresh_context());
    EXPECT_EQ(modifications(newest.commit), (Ids{"add q", "change participant_p@x"}));
    EXPECT_EQ(analysed(newest.commit, 1), (Ids{"q0", "q"}));

    // On an older state: the participant as it was then, plus the new permissions; the context
    // keeps every permission.
    const auto older = compile(commit("c2", pin, sql_node("r", "a"), R"(["p@x","n@x"])"), newest.context);
    EXPECT_EQ(modifications(older.commit), (Ids{"add r", "add participant_n@x", "change participant_p@x"}));
    EXPECT_EQ(analysed(older.commit, 2), (Ids{"q0", "r"}));
    EXPECT_EQ(older.context.participants[0].permissions.size(), 3u);

    // A user who joined by a later commit was no participant on the older state: an add.
    const auto third = compile(commit("c3", pin, sql_node("s", "a"), R"(["n@x"])"), older.context);
    EXPECT_EQ(modifications(third.commit), (Ids{"add s", "add participant_n@x"}));
    EXPECT_EQ(analysed(third.commit, 1), (Ids{"s"}));

    // An analyst listed twice: added, then changed with the permission twice.
    const auto twice = compile(commit("c1", pin, sql_node("q", "a"), R"(["n@x","n@x"])"), fresh_context());
    EXPECT_EQ(modifications(twice.commit), (Ids{"add q", "add participant_n@x", "change participant_n@x"}));
    EXPECT_EQ(analysed(twice.commit, 2), (Ids{"q", "q"}));
}

TEST(CommitCompileV9, UserListedTwice) {
    // Commits extend the first entry of a user; the state of a later pin shows the later entry.
    const auto context = fresh_context(false, R"([{"user":"d@x","permissions":[{"analyst":{"nodeId":"q0"}}]},)"
                                              R"({"user":"d@x","permissions":[]}])");
    const auto first = compile(commit("c1", initial_pin(), sql_node("q", "a"), R"(["d@x"])"), context);
    EXPECT_EQ(modifications(first.commit), (Ids{"add q", "change participant_d@x"}));
    EXPECT_EQ(analysed(first.commit, 1), (Ids{"q0", "q"}));
    const std::string pin1 = hex(first.context.all_pins(hex_decode(room_id))[1]);
    const auto second = compile(commit("c2", pin1, sql_node("r", "a")), first.context);
    const auto third = compile(commit("c3", pin1, sql_node("s", "a"), R"(["d@x"])"), second.context);
    EXPECT_EQ(modifications(third.commit), (Ids{"add s", "change participant_d@x"}));
    EXPECT_EQ(analysed(third.commit, 1), (Ids{"s"}));
    // Additions and changes framed around the written elements are the engine's encoding.
    EXPECT_EQ(third.encoding, zrc::wire::encode_length_delimited(third.commit));
    EXPECT_EQ(third.context.participants[0].permissions.size(), 3u);
}

TEST(CommitCompileV9, TableLeafValidatesWithoutForcedSpark) {
    // A commit's table leaf compiles as in a room without forced Spark validation.
    const std::string c = commit("c1", initial_pin(), table_leaf("t"));
    EXPECT_EQ(compile(c, fresh_context(true)).commit, compile(c, fresh_context(false)).commit);

    Config forced;
    forced.nodes = "[" + table_leaf("t") + "]";
    Config plain = forced;
    forced.force_spark = true;
    auto compile_room = [](const Config& config) {
        return v9::V9::compile_room(zrc::json::from_str<v9::data_room::DataScienceDataRoomV9>(static_body(config))).data_room;
    };
    EXPECT_NE(compile_room(forced), compile_room(plain)) << "forced Spark must show in a room's validation nodes";
}

TEST(CommitCompileV9, Verify) {
    const std::string c = commit("c1", initial_pin(), sql_node("q", "a"), R"(["n@x"])");
    const auto out = compile(c, fresh_context());
    EXPECT_NO_THROW(v9::V9::verify_commit(out.commit, zrc::json::from_str<CommitV9>(c), fresh_context()));
    auto changed = out.commit;
    changed.data_room_id[0] ^= 1;
    try {
        v9::V9::verify_commit(changed, zrc::json::from_str<CommitV9>(c), fresh_context());
        FAIL();
    } catch (const zrc::error::VerificationError& e) {
        EXPECT_FALSE(e.encoding_failed());
        EXPECT_EQ(e.text(), "Expected: " + zrc::wire::debug(changed) + " but got: " + zrc::wire::debug(out.commit));
    }
}

TEST(CommitCompileContextV9, ParticipantsAtHistoryPins) {
    const auto room = hex_decode(room_id);
    const auto first = compile(commit("c1", initial_pin(), sql_node("q", "a"), R"(["p@x","n@x"])"), fresh_context());
    const auto& context = first.context;
    const auto pins = context.all_pins(room);

    const auto initial = context.participant_at_history_pin(room, pins[0], "p@x");
    ASSERT_TRUE(initial);
    EXPECT_EQ(initial->permissions.size(), 1u) << "as the configuration listed it";
    EXPECT_FALSE(context.participant_at_history_pin(room, pins[0], "n@x"));
    EXPECT_EQ(context.participant_at_history_pin(room, pins[1], "p@x")->permissions.size(), 2u);
    EXPECT_TRUE(context.participant_at_history_pin(room, pins[1], "n@x"));
    EXPECT_FALSE(context.participant_at_history_pin(room, pins[1], "N@x"));

    auto fails = [&](std::span<const std::uint8_t> id, std::span<const std::uint8_t> pin) {
        try {
            context.participant_at_history_pin(id, pin, "p@x");
            return std::string("found");
        } catch (const zrc::error::CompileError& e) {
            return e.text();
        }
    };
    EXPECT_EQ(fails(room, std::span(pins[1]).first(31)), "History pin does not refer to an existing history");
    // Under another room id the initial pin is unknown, the commits' pins still known.
    const zrc::wire::Bytes other = {1};
    EXPECT_EQ(fails(other, pins[0]), "History pin does not refer to an existing history");
    EXPECT_EQ(fails(other, pins[1]), "found");
}

// Enough users that the index of their names grows, with states after several commits: each user
// is found at every position with the permissions it had then, and none before it was added; a
// user recorded twice in one commit keeps the last.
TEST(CommitCompileContextV9, ParticipantStatesOfManyUsers) {
    using zrc::data_science::shared::Participant;
    auto name = [](const char* prefix, std::size_t i) { return prefix + std::to_string(i); };
    v9_shape::shared::CommitCompileState state;
    std::vector<Participant> initial;
    for (std::size_t i = 0; i < 40; ++i) initial.push_back({name("u", i), {}});
    state.set_initial_participants(std::move(initial));
    // Commit k adds ten users with k permissions, and one more to each of u0 .. u(10k-1) (u0 twice).
    for (std::size_t k = 1; k <= 3; ++k) {
        for (std::size_t i = 0; i < 10; ++i) {
            Participant added{name("n", 10 * k + i), {}};
            added.permissions.resize(k);
            state.record_participant(state.add_participant(std::move(added)));
        }
        for (std::size_t i = 0; i < 10 * k; ++i) {
            auto& user = *state.find_participant(name("u", i)).first;
            user.permissions.emplace_back();
            state.record_participant(user);
        }
        auto& u0 = *state.find_participant("u0").first;
        u0.permissions.emplace_back();
        state.record_participant(u0);
        state.commits.emplace_back();
    }
    for (std::size_t position = 0; position <= 3; ++position) {
        for (std::size_t i = 0; i < 40; ++i) {
            std::size_t had = i == 0 ? 2 * position : 0;
            for (std::size_t k = 1; k <= position; ++k) had += i != 0 && i < 10 * k;
            const auto user = state.participant_at(position, name("u", i));
            ASSERT_TRUE(user) << i;
            EXPECT_EQ(user->permissions.size(), had) << position << " u" << i;
        }
        for (std::size_t k = 1; k <= 3; ++k) {
            const auto user = state.participant_at(position, name("n", 10 * k + 9));
            EXPECT_EQ(user.has_value(), k <= position) << position << " " << k;
            if (user) EXPECT_EQ(user->permissions.size(), k);
        }
    }
    EXPECT_FALSE(state.participant_at(3, "u40"));
}

// The context's pins go on from the digests of the commits it holds, whatever the commits before
// left of the last block; a pin taken for a commit that was then not appended is no part of the
// history.
TEST(CommitCompileContextV9, NextPinFollowsTheHistory) {
    using zrc::data_science::shared::history_pin_from_digests;
    using zrc::data_science::shared::sha256;
    v9_shape::shared::CommitCompileState state;
    const zrc::wire::Bytes room = hex_decode(room_id);
    std::vector<v9_shape::shared::HistoryPin> digests;
    for (std::uint8_t i = 0; i < 5; ++i) {
        const auto digest = sha256(zrc::wire::Bytes{i});
        digests.push_back(digest);
        const auto pin = state.next_pin(room, digest);
        EXPECT_EQ(pin, history_pin_from_digests(room, digests)) << int(i);
        state.commits.push_back({{pin}, digest});
    }
    const auto dropped = sha256(zrc::wire::Bytes{9});
    state.next_pin(room, dropped);
    auto appended = digests;
    appended.push_back(sha256(zrc::wire::Bytes{8}));
    EXPECT_EQ(state.next_pin(room, appended.back()), history_pin_from_digests(room, appended));
    // Another commit appended than the one the last pin was taken for.
    state.commits.push_back({{}, dropped});
    digests.push_back(dropped);
    digests.push_back(appended.back());
    EXPECT_EQ(state.next_pin(room, appended.back()), history_pin_from_digests(room, digests));
}

}  // namespace
