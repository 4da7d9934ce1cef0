#pragma once
// Data science v12: v11 with validation builder v10.
#include "zrc/data_science/v9/version.hpp"

namespace zrc::data_science::v13 {
struct V13;
}  // namespace zrc::data_science::v13

namespace zrc::data_science::v12 {

struct V12 : v9::Shape<V12> {
    static constexpr std::string_view key = "v12";
    static constexpr v9::RecordNames names{"DataScienceDataRoomV12", "DataScienceDataRoomConfigurationV12",
                                           "InteractiveDataScienceDataRoomV12", "DataScienceCommitV12"};
    static constexpr v9::shared::NodeCompilerVersion node_compiler{
        .validate_table = v9::shared::validate_with<validation::v10::add_nodes_for_validation>,
        .refuse_drop_invalid_rows = {},
        .refuse_snowflake = "Snowflake import connector nodes are not supported in v12",
    };
    using Next = v13::V13;
};

namespace data_room {
using DataScienceDataRoomConfigurationV12 = v9::data_room::Configuration<V12>;
using InteractiveDataScienceDataRoomV12 = v9::data_room::InteractiveRoom<V12>;
using DataScienceDataRoomV12 = v9::data_room::Room<V12>;
}  // namespace data_room
namespace commit {
using DataScienceCommitV12 = v9::commit::Commit<V12>;
}  // namespace commit
namespace shared {
using CommitCompileContextV12 = v9::shared::CommitCompileContextOf<V12>;
}  // namespace shared

}  // namespace zrc::data_science::v12
