#include "zrc/data_science/data_room/data_room.hpp"

#include <algorithm>
#include <utility>

#include "zrc/error/error.hpp"

namespace zrc::data_science::data_room {

namespace dr = kelvo_data_room_api::proto::data_room;
using error::CompileError;
using error::VerificationError;

namespace {

// Calls F with the descriptor of ROOM's version (a type tag) and the room of that version.
template <class Room, class F>
decltype(auto) with_version(Room&& room, F&& f) {
    return versioned::with_index<Versions::count>(room.index(), [&](auto I) -> decltype(auto) {
        return f(std::type_identity<Versions::At<I>>{}, std::get<I>(std::forward<Room>(room)));
    });
}

// Whether compiling ROOM (of version V) gives exactly the encoded messages DATA_ROOM and COMMITS.
// A verification that passes needs neither decoding them nor comparing messages field by field;
// any other outcome is left to the full verification, which reports it. As the decoder would,
// bytes after each message are not looked at.
template <class V, class Room>
bool compiles_to(const Room& room, std::span<const std::uint8_t> data_room,
                 std::span<const std::span<const std::uint8_t>> commits) {
    typename V::RoomOutput compiled;
    try {
        compiled = V::compile_room(Room(room));
    } catch (const CompileError&) {
        return false;
    }
    if (compiled.encoded_commits.size() != commits.size()) return false;
    if (!wire::encodes_length_delimited_to(compiled.data_room, data_room)) return false;
    for (std::size_t i = 0; i < commits.size(); ++i) {
        const wire::Bytes& encoded = compiled.encoded_commits[i];
        if (commits[i].size() < encoded.size() || !std::equal(encoded.begin(), encoded.end(), commits[i].begin())) {
            return false;
        }
    }
    return true;
}

}  // namespace

DataScienceDataRoomCompileOutput DataScienceDataRoom::compile(DataScienceDataRoom room) {
    DataScienceDataRoomCompileOutput out;
    try {
        out.high_level = wire::to_bytes(room.to_json());
    } catch (const json::Error& e) {
        throw CompileError("failed to serialize DataScienceDataRoom into JSON: " + e.debug());
    }
    const std::size_t index = room.index();
    with_version(std::move(room), [&]<class V>(std::type_identity<V>, auto&& r) {
        if constexpr (versioned::is_not_built<V>) {
            throw CompileError(V::text());
        } else {
            auto compiled = V::compile_room(std::move(r));
            out.data_room = wire::encode_length_delimited(compiled.data_room);
            out.commits = std::move(compiled.encoded_commits);
            out.commit_context = shared::CommitCompileContext(index, std::move(compiled.context));
        }
    });
    return out;
}

DataScienceDataRoom DataScienceDataRoom::verify(std::span<const std::uint8_t> low_level_data_room,
                                                std::span<const wire::Bytes> low_level_commits,
                                                std::span<const std::uint8_t> high_level) {
    const std::vector<std::span<const std::uint8_t>> commits(low_level_commits.begin(), low_level_commits.end());
    return verify(low_level_data_room, commits, high_level);
}

DataScienceDataRoom DataScienceDataRoom::verify(std::span<const std::uint8_t> low_level_data_room,
                                                std::span<const std::span<const std::uint8_t>> low_level_commits,
                                                std::span<const std::uint8_t> high_level) {
    // Rooms are verified against what this compiler made of them: as a rule the messages are
    // its encoding byte for byte.
    try {
        DataScienceDataRoom room = from_json(high_level);
        const bool same = with_version(std::as_const(room), [&]<class V>(std::type_identity<V>, const auto& r) {
            if constexpr (versioned::is_not_built<V>) {
                return false;
            } else {
                return compiles_to<V>(r, low_level_data_room, low_level_commits);
            }
        });
        if (same) return room;
    } catch (const json::Error&) {
    }

    auto fail = [](std::string text) { return VerificationError(VerificationError::Other{CompileError(std::move(text))}); };
    dr::DataRoom data_room;
    try {
        data_room = wire::decode_length_delimited<dr::DataRoom>(low_level_data_room);
    } catch (const wire::DecodeError& e) {
        throw fail("failed to decode DataRoom: " + e.debug());
    }
    std::vector<dr::ConfigurationCommit> commits;
    commits.reserve(low_level_commits.size());
    for (const auto& bytes : low_level_commits) {
        try {
            commits.push_back(wire::decode_length_delimited<dr::ConfigurationCommit>(bytes));
        } catch (const wire::DecodeError& e) {
            throw fail("failed to decode ConfigurationCommit: " + e.debug());
        }
    }
    DataScienceDataRoom room;
    try {
        room = from_json(high_level);
    } catch (const json::Error& e) {
        throw fail("Failed to decode input: " + e.debug());
    }
    with_version(std::as_const(room), [&]<class V>(std::type_identity<V>, const auto& r) {
        if constexpr (versioned::is_not_built<V>) {
            throw fail(V::text());
        } else {
            V::verify_room(data_room, commits, r);
        }
    });
    return room;
}

DataScienceDataRoom DataScienceDataRoom::upgrade_to_latest(DataScienceDataRoom room) {
    for (;;) {
        const bool upgraded = with_version(room, [&room]<class V>(std::type_identity<V>, auto& r) {
            if constexpr (requires { typename V::Next; }) {
                room = DataScienceDataRoom(V::upgrade(std::move(r)));
                return true;
            } else {
                return false;
            }
        });
        if (!upgraded) return room;
    }
}

}  // namespace zrc::data_science::data_room
