#pragma once
// Data science v11: the v9 shape with validation builder v9, which may drop invalid
// rows; a table leaf's driver (static content) specification must be registered.
#include "zrc/data_science/v9/version.hpp"

namespace zrc::data_science::v12 {
struct V12;
}  // namespace zrc::data_science::v12

namespace zrc::data_science::v11 {

struct V11 : v9::Shape<V11> {
    static constexpr std::string_view key = "v11";
    static constexpr v9::RecordNames names{"DataScienceDataRoomV11", "DataScienceDataRoomConfigurationV11",
                                           "InteractiveDataScienceDataRoomV11", "DataScienceCommitV11"};
    static constexpr v9::shared::NodeCompilerVersion node_compiler{
        .validate_table = v9::shared::validate_with<validation::v9::add_nodes_for_validation>,
        .refuse_drop_invalid_rows = {},
        .refuse_snowflake = "Snowflake import connector nodes are not supported in v11",
    };
    using Next = v12::V12;
};

namespace data_room {
using DataScienceDataRoomConfigurationV11 = v9::data_room::Configuration<V11>;
using InteractiveDataScienceDataRoomV11 = v9::data_room::InteractiveRoom<V11>;
using DataScienceDataRoomV11 = v9::data_room::Room<V11>;
}  // namespace data_room
namespace commit {
using DataScienceCommitV11 = v9::commit::Commit<V11>;
}  // namespace commit
namespace shared {
using CommitCompileContextV11 = v9::shared::CommitCompileContextOf<V11>;
}  // namespace shared

}  // namespace zrc::data_science::v11
