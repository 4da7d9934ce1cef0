#pragma once
// The versioned data science room document: a one-key JSON object whose key names the schema
// version ("v4" to "v16") and whose value is the room of that version. The front end holds no
// compiler logic: it dispatches to the version for compiling, verifying and upgrading.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wire/message.hpp"
#include "zrc/data_science/shared/commit_compile_context.hpp"
#include "zrc/data_science/versions.hpp"

namespace zrc::data_science::data_room {

struct DataScienceDataRoomCompileOutput {
    wire::Bytes data_room;             // the DataRoom, length-delimited
    std::vector<wire::Bytes> commits;  // each ConfigurationCommit, length-delimited; none for a static room
    wire::Bytes high_level;            // the document as compact JSON, written before compiling
    shared::CommitCompileContext commit_context;  // of the room's version, for its next commit
};

// One alternative per version, in the order of data_science::Versions.
// Its compact JSON (to_json) is the high-level representation.
struct DataScienceDataRoom : versioned::Document<Versions, RoomOf, "DataScienceDataRoom">,
                             versioned::JsonText<DataScienceDataRoom> {
    using Document::Document;

    // Writes the document, then compiles it with its version's compiler (which takes over its
    // parts). Throws error::CompileError: the version's text unchanged, or the failure to write
    // the JSON.
    static DataScienceDataRoomCompileOutput compile(DataScienceDataRoom room);

    // Decodes the given messages, reads HIGH_LEVEL and requires its compilation to give exactly
    // those messages; returns the document read, in its own version. Throws error::VerificationError.
    static DataScienceDataRoom verify(std::span<const std::uint8_t> low_level_data_room,
                                      std::span<const std::span<const std::uint8_t>> low_level_commits,
                                      std::span<const std::uint8_t> high_level);
    static DataScienceDataRoom verify(std::span<const std::uint8_t> low_level_data_room,
                                      std::span<const wire::Bytes> low_level_commits,
                                      std::span<const std::uint8_t> high_level);
    // The same verification, giving the document read as its compact JSON (to_json_bytes): the
    // document is then written before it is compiled, and compiled itself rather than a copy.
    // Throws error::VerificationError, then json::Error where the document cannot be written.
    static memory::Bytes verify_to_json(std::span<const std::uint8_t> low_level_data_room,
                                      std::span<const std::span<const std::uint8_t>> low_level_commits,
                                      std::span<const std::uint8_t> high_level);

    // The room converted step by step to the newest version this build has.
    static DataScienceDataRoom upgrade_to_latest(DataScienceDataRoom room);
};

}  // namespace zrc::data_science::data_room
