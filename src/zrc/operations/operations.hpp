#pragma once
// The module's operations that do more than hand their arguments to one front-end function: they
// read the document, call the front end and write its result. The Python functions and the fuzz
// targets both call these, so that both run the same steps. Each throws error::CompileError,
// error::VerificationError (the verifications) or error::UnprefixedError (a step with its own
// message).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wire/message.hpp"
#include "zrc/data_science/commit/commit.hpp"
#include "zrc/data_science/data_room/data_room.hpp"

namespace zrc::operations {

// Data science rooms and commits.
data_science::commit::DataScienceCommitCompileOutput compile_data_science_commit(
    std::string_view input, data_science::shared::CommitCompileContext context);
data_science::data_room::DataScienceDataRoomCompileOutput compile_data_science_data_room(std::string_view input);
std::string upgrade_data_science_data_room_to_latest(std::string_view input);
std::string verify_configuration_commit(std::span<const std::uint8_t> low_level,
                                        std::span<const std::uint8_t> high_level,
                                        data_science::shared::CommitCompileContext context);
// The verified room's JSON as the bytes of its UTF-8 text: a long text, made as bytes, is not
// copied into a string on its way to the caller.
memory::Bytes verify_data_room(std::span<const std::uint8_t> low_level_data_room,
                               std::span<const std::span<const std::uint8_t>> low_level_commits,
                               std::span<const std::uint8_t> high_level);
memory::Bytes verify_data_room(std::span<const std::uint8_t> low_level_data_room,
                               std::span<const wire::Bytes> low_level_commits, std::span<const std::uint8_t> high_level);

// Media insights and Audience Builder rooms: the room read, upgraded to the newest version, written.
std::string upgrade_media_insights_dav_to_latest(std::string_view input);
std::string upgrade_ab_media_dav_to_latest(std::string_view input);

// Audiences, one JSON text each; the first text that is not an audience fails the call with
// "Failed to convert audience".
std::string get_parameter_payloads(std::string_view target_ref, std::span<const std::string_view> audiences);
bool does_audience_depend_on_lookalike_audience(std::string_view target_ref, std::span<const std::string_view> audiences);
std::vector<std::string> get_audience_dependencies(std::string_view target_ref,
                                                   std::span<const std::string_view> audiences);

// Whether the data lab in DATA_LAB can feed the room in the other text, a lookalike media room
// (by their requirement flags) or a media insights or Audience Builder room (by what the room
// consumes). The lab is read first.
bool is_data_lab_compatible_with_lookalike_media_dav_serialized(std::string_view data_lab, std::string_view lm_dav);
bool is_data_lab_compatible_with_media_insights_dav_serialized(std::string_view data_lab, std::string_view mi_dav);
bool is_data_lab_compatible_with_ab_media_dav_serialized(std::string_view data_lab, std::string_view ab_media_dav);

// The lookalike media node that holds a data lab's dataset of the given requirement flag, or
// "Unknown".
std::string get_lookalike_media_node_names_from_data_lab_data_type(std::string_view input);

}  // namespace zrc::operations
