// Data science rooms and commits: each function hands its arguments to one operation.
#include "python/functions.hpp"
#include "zrc/operations/operations.hpp"

namespace zantrel_dav_compiler {

namespace ops = zrc::operations;

DataScienceCommitCompileOutput compile_data_science_commit(std::string_view input, CommitCompileContext context) {
    return ops::compile_data_science_commit(input, std::move(context));
}

DataScienceDataRoomCompileOutput compile_data_science_data_room(std::string_view input) {
    return ops::compile_data_science_data_room(input);
}

std::string upgrade_data_science_data_room_to_latest(std::string_view input) {
    return ops::upgrade_data_science_data_room_to_latest(input);
}

std::string verify_configuration_commit(Bytes low_level, Bytes high_level, CommitCompileContext context) {
    return ops::verify_configuration_commit(low_level, high_level, std::move(context));
}

Utf8Text verify_data_room(ByteSequence low_level_data_room, std::vector<ByteSequence> low_level_commits,
                          ByteSequence high_level) {
    std::vector<std::span<const std::uint8_t>> commits;
    commits.reserve(low_level_commits.size());
    for (const auto& commit : low_level_commits) commits.push_back(commit.view());
    return {ops::verify_data_room(low_level_data_room.view(), commits, high_level.view())};
}

}  // namespace zantrel_dav_compiler
