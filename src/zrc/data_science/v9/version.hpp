#pragma once
// Data science v9: the first version of the v9 shape. Table leaves are validated by builder v6,
// which cannot drop invalid rows; Snowflake imports are refused.
#include "zrc/data_science/v9/data_room/room.hpp"
#include "zrc/data_science/v9/shape.hpp"
#include "zrc/data_science/v9/shared/node_compiler.hpp"

namespace zrc::data_science::v10 {
struct V10;
}  // namespace zrc::data_science::v10

namespace zrc::data_science::v9 {

struct V9 : Shape<V9> {
    static constexpr std::string_view key = "v9";
    static constexpr RecordNames names{"DataScienceDataRoomV9", "DataScienceDataRoomConfigurationV9",
                                       "InteractiveDataScienceDataRoomV9", "DataScienceCommitV9"};
    static constexpr shared::NodeCompilerVersion node_compiler{
        .validate_table = shared::validate_with<validation::v6::add_nodes_for_validation>,
        .refuse_drop_invalid_rows = "Validation for table node within a V9 DAV does not support dropping invalid rows",
        .driver_specification = shared::NodeCompilerVersion::DriverSpecification::unchecked,
        .refuse_snowflake = "Snowflake import connector nodes are not supported in v9",
    };
    using Next = v10::V10;
};

namespace data_room {
using DataScienceDataRoomConfigurationV9 = Configuration<V9>;
using InteractiveDataScienceDataRoomV9 = InteractiveRoom<V9>;
using DataScienceDataRoomV9 = Room<V9>;
}  // namespace data_room
namespace commit {
using DataScienceCommitV9 = Commit<V9>;
}  // namespace commit
namespace shared {
using CommitCompileContextV9 = CommitCompileContextOf<V9>;
}  // namespace shared

}  // namespace zrc::data_science::v9
