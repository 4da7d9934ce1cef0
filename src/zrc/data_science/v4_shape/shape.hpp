#pragma once
// The versions before v9: rooms that are a configuration (static) or an initial configuration
// with commits (interactive), whose nodes are of model V2 (v4, v5: data_science/shared/node_v2.hpp)
// or V6 (v6 to v8: data_science/shared/node_v6.hpp), and commits that add one computation. A
// version of this shape is one descriptor (vN/version.hpp), a struct deriving from Shape<itself>
// with:
//
//     static constexpr std::string_view key;                   // "v4": its key in documents
//     using Node = ...;                                        // its node model
//     static constexpr v9_shape::RecordNames names;            // its records' names in reader errors
//                                                              // (ZRC_DATA_SCIENCE_V9_SHAPE_RECORD_NAMES)
//     static constexpr data_room::ConfigurationMembers members;  // what its configuration holds
//     static constexpr v9_shape::shared::NodeCompilerVersion node_compiler;  // how it compiles nodes
//     static constexpr UpgradeResets upgrade_resets;           // (optional) what its upgrade clears
//
// and, below it (all but v4, the oldest), the version it comes after (versioned::Next,
// zrc/versioned/chain.hpp).
//
// Only the documents are a version's own. A room compiles as the v9 shape compiles the room it
// converts to: every node as the V9 node its upgrades make of it, under the version's switches.
#include <string_view>
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "zrc/data_science/v9_shape/shape.hpp"

namespace zrc::data_science::v4_shape {

// The switches a version's upgrade sets to false, whatever the room held.
struct UpgradeResets {
    bool enableAllowEmptyFilesInValidation = false;
    bool enableForceSparkValidation = false;
};

namespace commit {
template <class Version>
struct Commit;  // commit/commit_record.hpp
}  // namespace commit
namespace data_room {
template <class Version>
struct Room;  // data_room/room.hpp
}  // namespace data_room

// The contract names of version N's types (DataScienceDataRoomVN, DataScienceCommitVN, ...), in
// the version's namespace, after its descriptor VN.
#define ZRC_DATA_SCIENCE_V4_SHAPE_TYPE_NAMES(N)                                                                \
    namespace data_room {                                                                                       \
    using DataScienceDataRoomConfigurationV##N = ::zrc::data_science::v4_shape::data_room::Configuration<V##N>;      \
    using InteractiveDataScienceDataRoomV##N = ::zrc::data_science::v4_shape::data_room::InteractiveRoom<V##N>;      \
    using DataScienceDataRoomV##N = ::zrc::data_science::v4_shape::data_room::Room<V##N>;                            \
    }                                                                                                           \
    namespace commit {                                                                                          \
    using DataScienceCommitV##N = ::zrc::data_science::v4_shape::commit::Commit<V##N>;                               \
    }                                                                                                           \
    namespace shared {                                                                                          \
    using CommitCompileContextV##N = V##N::Context;                                                             \
    }

// What the front end calls on a version (defined in data_room/room.hpp).
template <class Version>
struct Shape {
    using Room = data_room::Room<Version>;
    using Commit = commit::Commit<Version>;
    // How the version compiles.
    using Compiled = v9_shape::Shape<Version>;
    using Context = typename Compiled::Context;
    using RoomOutput = typename Compiled::RoomOutput;
    using CommitOutput = typename Compiled::CommitOutput;

    static constexpr UpgradeResets upgrade_resets{};

    static RoomOutput compile_room(Room&& room);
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

}  // namespace zrc::data_science::v4_shape
