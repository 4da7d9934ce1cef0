// Data science rooms and commits: read the document, call the front end, write the result.
#include <utility>
#include <vector>

#include "zrc/operations/documents.hpp"
#include "zrc/operations/operations.hpp"

namespace zrc::operations {

namespace {

using data_science::commit::DataScienceCommit;
using data_science::data_room::DataScienceDataRoom;

template <class Document>
std::string write_result(const Document& document) {
    return write_output(document, "result");
}

}  // namespace

data_science::commit::DataScienceCommitCompileOutput compile_data_science_commit(
    std::string_view input, data_science::shared::CommitCompileContext context) {
    return DataScienceCommit::compile(read_input<DataScienceCommit>(input), std::move(context));
}

data_science::data_room::DataScienceDataRoomCompileOutput compile_data_science_data_room(std::string_view input) {
    return DataScienceDataRoom::compile(read_input<DataScienceDataRoom>(input));
}

std::string upgrade_data_science_data_room_to_latest(std::string_view input) {
    return write_result(DataScienceDataRoom::upgrade_to_latest(read_input<DataScienceDataRoom>(input)));
}

std::string verify_configuration_commit(std::span<const std::uint8_t> low_level,
                                        std::span<const std::uint8_t> high_level,
                                        data_science::shared::CommitCompileContext context) {
    return write_result(DataScienceCommit::verify(low_level, high_level, std::move(context)));
}

// The room is written as it is verified, which spares the verification a copy of it.
memory::Bytes verify_data_room(std::span<const std::uint8_t> low_level_data_room,
                               std::span<const std::span<const std::uint8_t>> low_level_commits,
                               std::span<const std::uint8_t> high_level) {
    return written_output(
        [&] { return DataScienceDataRoom::verify_to_json(low_level_data_room, low_level_commits, high_level); }, "result");
}

memory::Bytes verify_data_room(std::span<const std::uint8_t> low_level_data_room,
                               std::span<const wire::Bytes> low_level_commits, std::span<const std::uint8_t> high_level) {
    const std::vector<std::span<const std::uint8_t>> commits(low_level_commits.begin(), low_level_commits.end());
    return verify_data_room(low_level_data_room, commits, high_level);
}

}  // namespace zrc::operations
