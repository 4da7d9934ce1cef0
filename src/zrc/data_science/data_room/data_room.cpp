#include "zrc/data_science/data_room/data_room.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <type_traits>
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

// Whether compiling ROOM gives exactly the encoded messages DATA_ROOM and COMMITS; the compile
// takes ROOM apart. A verification that passes needs neither decoding them nor comparing
// messages field by field; any other outcome is left to the full verification, which reports
// it. As the decoder would, bytes after each message are not looked at.
bool compiles_to(DataScienceDataRoom room, std::span<const std::uint8_t> data_room,
                 std::span<const std::span<const std::uint8_t>> commits) {
    return with_version(std::move(room), [&]<class V>(std::type_identity<V>, auto&& r) {
        typename V::RoomOutput compiled;
        try {
            compiled = V::compile_room(std::move(r));
        } catch (const CompileError&) {
            return false;
        } catch (const json::Error&) {
            return false;
        }
        if (compiled.commits.size() != commits.size()) return false;
        auto starts_with = [](std::span<const std::uint8_t> given, const wire::Bytes& encoded) {
            return given.size() >= encoded.size() && std::equal(encoded.begin(), encoded.end(), given.begin());
        };
        if (!starts_with(data_room, compiled.data_room)) return false;
        for (std::size_t i = 0; i < commits.size(); ++i) {
            if (!starts_with(commits[i], compiled.commits[i])) return false;
        }
        return true;
    });
}

// The document HIGH_LEVEL, or nothing where it does not read (the full verification reports that).
std::optional<DataScienceDataRoom> read_quietly(std::span<const std::uint8_t> high_level) {
    try {
        return DataScienceDataRoom::from_json(high_level);
    } catch (const json::Error&) {
        return std::nullopt;
    }
}

// Decodes the messages, reads HIGH_LEVEL and has its version compare its compilation with them
// message by message: what a verification that does not pass at once comes to, so that its
// failure is reported.
DataScienceDataRoom verify_fully(std::span<const std::uint8_t> low_level_data_room,
                                 std::span<const std::span<const std::uint8_t>> low_level_commits,
                                 std::span<const std::uint8_t> high_level) {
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
        room = DataScienceDataRoom::from_json(high_level);
    } catch (const json::Error& e) {
        throw fail("Failed to decode input: " + e.debug());
    }
    with_version(std::as_const(room), [&]<class V>(std::type_identity<V>, const auto& r) {
        V::verify_room(data_room, commits, r);
    });
    return room;
}

}  // namespace

DataScienceDataRoomCompileOutput DataScienceDataRoom::compile(DataScienceDataRoom room) {
    DataScienceDataRoomCompileOutput out;
    try {
        out.high_level = room.to_json_bytes();
    } catch (const json::Error& e) {
        throw CompileError("failed to serialize DataScienceDataRoom into JSON: " + e.debug());
    }
    const std::size_t index = room.index();
    with_version(std::move(room), [&]<class V>(std::type_identity<V>, auto&& r) {
        auto compiled = V::compile_room(std::move(r));
        out.data_room = std::move(compiled.data_room);
        out.commits = std::move(compiled.commits);
        out.commit_context = shared::CommitCompileContext(index, std::move(compiled.context));
    });
    return out;
}

DataScienceDataRoom DataScienceDataRoom::verify(std::span<const std::uint8_t> low_level_data_room,
                                                std::span<const wire::Bytes> low_level_commits,
                                                std::span<const std::uint8_t> high_level) {
    const std::vector<std::span<const std::uint8_t>> commits(low_level_commits.begin(), low_level_commits.end());
    return verify(low_level_data_room, commits, high_level);
}

// Rooms are verified against what this compiler made of them: as a rule the messages are its
// encoding byte for byte.
DataScienceDataRoom DataScienceDataRoom::verify(std::span<const std::uint8_t> low_level_data_room,
                                                std::span<const std::span<const std::uint8_t>> low_level_commits,
                                                std::span<const std::uint8_t> high_level) {
    if (auto room = read_quietly(high_level); room && compiles_to(*room, low_level_data_room, low_level_commits)) {
        return std::move(*room);
    }
    return verify_fully(low_level_data_room, low_level_commits, high_level);
}

memory::Bytes DataScienceDataRoom::verify_to_json(std::span<const std::uint8_t> low_level_data_room,
                                                std::span<const std::span<const std::uint8_t>> low_level_commits,
                                                std::span<const std::uint8_t> high_level) {
    if (auto room = read_quietly(high_level)) {
        memory::Bytes text;
        std::exception_ptr unwritable;
        try {
            text = room->to_json_bytes();
        } catch (const json::Error&) {
            unwritable = std::current_exception();
        }
        if (compiles_to(std::move(*room), low_level_data_room, low_level_commits)) {
            if (unwritable) std::rethrow_exception(unwritable);
            return text;
        }
    }
    return verify_fully(low_level_data_room, low_level_commits, high_level).to_json_bytes();
}

DataScienceDataRoom DataScienceDataRoom::upgrade_to_latest(DataScienceDataRoom room) {
    for (;;) {
        const bool upgraded = with_version(room, [&room]<class V>(std::type_identity<V>, auto& r) {
            using Next = versioned::After<Versions, V>;
            if constexpr (!std::is_void_v<Next>) {
                room = DataScienceDataRoom(V::template upgrade<Next>(std::move(r)));
                return true;
            } else {
                return false;
            }
        });
        if (!upgraded) return room;
    }
}

}  // namespace zrc::data_science::data_room
