// Data science rooms and commits: read the document, call the front end, convert the result.
#include "python/documents.hpp"
#include "python/functions.hpp"
#include "zrc/data_science/commit/commit.hpp"
#include "zrc/data_science/data_room/data_room.hpp"

namespace zantrel_dav_compiler {

namespace {

using zrc::data_science::commit::DataScienceCommit;
using zrc::data_science::data_room::DataScienceDataRoom;

template <class Document>
std::string write_result(const Document& document) {
    return write_output(document, "result");
}

}  // namespace

DataScienceCommitCompileOutput compile_data_science_commit(std::string_view input, CommitCompileContext context) {
    auto out = DataScienceCommit::compile(read_input<DataScienceCommit>(input), std::move(context));
    return {std::move(out.commit), std::move(out.high_level), std::move(out.commit_context)};
}

DataScienceDataRoomCompileOutput compile_data_science_data_room(std::string_view input) {
    auto out = DataScienceDataRoom::compile(read_input<DataScienceDataRoom>(input));
    return {std::move(out.data_room), std::move(out.commits), std::move(out.high_level), std::move(out.commit_context)};
}

std::string upgrade_data_science_data_room_to_latest(std::string_view input) {
    return write_result(DataScienceDataRoom::upgrade_to_latest(read_input<DataScienceDataRoom>(input)));
}

std::string verify_configuration_commit(Bytes low_level, Bytes high_level, CommitCompileContext context) {
    return write_result(DataScienceCommit::verify(low_level, high_level, std::move(context)));
}

std::string verify_data_room(ByteSequence low_level_data_room, std::vector<ByteSequence> low_level_commits,
                             ByteSequence high_level) {
    std::vector<std::span<const std::uint8_t>> commits;
    commits.reserve(low_level_commits.size());
    for (const auto& commit : low_level_commits) commits.push_back(commit.view());
    return write_result(DataScienceDataRoom::verify(low_level_data_room.view(), commits, high_level.view()));
}

}  // namespace zantrel_dav_compiler
