#pragma once
// The versions of the v9 shape: rooms that are a configuration (static) or an initial
// configuration with commits (interactive), nodes of model V9, commits that add one computation.
// A version of this shape is one descriptor (vN/version.hpp), a struct deriving from
// Shape<itself> with:
//
//     static constexpr std::string_view key;                  // "v10": its key in documents
//     static constexpr RecordNames names;                     // its records' names in reader errors
//                                                             // (ZRC_DATA_SCIENCE_V9_SHAPE_RECORD_NAMES)
//     static constexpr shared::NodeCompilerVersion node_compiler;  // how it compiles nodes
//
// and, below it, the version it comes after (versioned::Next, zrc/versioned/chain.hpp).
//
// Shape<V> gives the version its document types: the room, the commit and the commit compile
// context; the algorithms are shared and read the descriptor where versions differ.
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "messages/data_room/data_room.hpp"
#include "wire/message.hpp"

namespace zrc::data_science::v9_shape {

struct RecordNames {
    std::string_view room;           // the union of a static and an interactive room
    std::string_view configuration;  // a room's configuration
    std::string_view interactive;    // an interactive room
    std::string_view commit;         // a commit
};

// The records of a version: each the shared record under the version's names.
namespace commit {
struct CommitFields;  // commit_record.hpp
template <class Version>
using Commit = json::Named<CommitFields, Version, &RecordNames::commit>;
}  // namespace commit
namespace data_room {
struct ConfigurationFields;  // configuration.hpp
template <class Version>
using Configuration = json::Named<ConfigurationFields, Version, &RecordNames::configuration>;
template <class Version>
struct InteractiveRoom;  // room.hpp
template <class Version>
struct Room;  // room.hpp
}  // namespace data_room
namespace shared {
template <class Version>
struct CommitCompileContextOf;  // commit_compile_context.hpp
}  // namespace shared

// The record names of version N of this shape, as its readers' errors call them.
#define ZRC_DATA_SCIENCE_V9_SHAPE_RECORD_NAMES(N)                                                \
    ::zrc::data_science::v9_shape::RecordNames {                                                        \
        "DataScienceDataRoomV" #N, "DataScienceDataRoomConfigurationV" #N,                        \
            "InteractiveDataScienceDataRoomV" #N, "DataScienceCommitV" #N                         \
    }

// The contract names of version N's types (DataScienceDataRoomVN, DataScienceCommitVN, ...), in
// the version's namespace, after its descriptor VN.
#define ZRC_DATA_SCIENCE_V9_SHAPE_TYPE_NAMES(N)                                                                \
    namespace data_room {                                                                                       \
    using DataScienceDataRoomConfigurationV##N = ::zrc::data_science::v9_shape::data_room::Configuration<V##N>;      \
    using InteractiveDataScienceDataRoomV##N = ::zrc::data_science::v9_shape::data_room::InteractiveRoom<V##N>;      \
    using DataScienceDataRoomV##N = ::zrc::data_science::v9_shape::data_room::Room<V##N>;                            \
    }                                                                                                           \
    namespace commit {                                                                                          \
    using DataScienceCommitV##N = ::zrc::data_science::v9_shape::commit::Commit<V##N>;                               \
    }                                                                                                           \
    namespace shared {                                                                                          \
    using CommitCompileContextV##N = ::zrc::data_science::v9_shape::shared::CommitCompileContextOf<V##N>;            \
    }

// What the front end calls on a version (defined in data_room/room.hpp). Each throws
// error::CompileError (compiles) or error::VerificationError (verifies).
template <class Version>
struct Shape {
    using Room = data_room::Room<Version>;
    using Commit = commit::Commit<Version>;
    using Context = shared::CommitCompileContextOf<Version>;

    struct RoomOutput {
        wire::Bytes data_room;            // the DataRoom, length-delimited
        std::vector<wire::Bytes> commits;  // each ConfigurationCommit, length-delimited; none for a static room
        Context context;                  // after the last commit
    };
    struct CommitOutput {
        wire::Bytes commit;  // the ConfigurationCommit, length-delimited
        Context context;     // grown by the commit
    };

    // The room's data room, then its commits in order, each against the state the earlier ones
    // left. The room's nodes move into the context.
    static RoomOutput compile_room(Room&& room);
    // Compiles ROOM again and requires exactly the expected messages.
    static void verify_room(const kelvo_data_room_api::proto::data_room::DataRoom& expected_data_room,
                            const std::vector<kelvo_data_room_api::proto::data_room::ConfigurationCommit>& expected_commits,
                            const Room& room);
    static CommitOutput compile_commit(const Commit& commit, Context context);
    static void verify_commit(const kelvo_data_room_api::proto::data_room::ConfigurationCommit& expected,
                              const Commit& commit, Context context);
    // The same room in the version NEXT, the one after this version in the family's list (the front
    // end names it); nothing is checked or compiled.
    template <class Next>
    static typename Next::Room upgrade(Room&& room);
};

}  // namespace zrc::data_science::v9_shape
