#pragma once
// Data science v14: v13 with validation builder v13, Snowflake imports compiled (a Python
// environment and a job, each a node of its own), and a dataset sink's input naming the dataset on
// the one file it lists.
#include "zrc/data_science/v9/version.hpp"

namespace zrc::data_science::v15 {
struct V15;
}  // namespace zrc::data_science::v15

namespace zrc::data_science::v14 {

struct V14 : v9::Shape<V14> {
    static constexpr std::string_view key = "v14";
    static constexpr v9::RecordNames names{"DataScienceDataRoomV14", "DataScienceDataRoomConfigurationV14",
                                           "InteractiveDataScienceDataRoomV14", "DataScienceCommitV14"};
    static constexpr v9::shared::NodeCompilerVersion node_compiler{
        .validate_table = v9::shared::validate_with<validation::v13::add_nodes_for_validation>,
        .refuse_drop_invalid_rows = {},
        .refuse_snowflake = {},
        .single_file_carries_dataset_name = true,
    };
    using Next = v15::V15;
};

namespace data_room {
using DataScienceDataRoomConfigurationV14 = v9::data_room::Configuration<V14>;
using InteractiveDataScienceDataRoomV14 = v9::data_room::InteractiveRoom<V14>;
using DataScienceDataRoomV14 = v9::data_room::Room<V14>;
}  // namespace data_room
namespace commit {
using DataScienceCommitV14 = v9::commit::Commit<V14>;
}  // namespace commit
namespace shared {
using CommitCompileContextV14 = v9::shared::CommitCompileContextOf<V14>;
}  // namespace shared

}  // namespace zrc::data_science::v14
