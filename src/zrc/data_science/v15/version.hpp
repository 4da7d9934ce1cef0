#pragma once
// Data science v15: v14 with validation builder v14; a table leaf's driver specification is checked,
// but its validation runs under the Python specification's protocol.
#include "zrc/data_science/v9/version.hpp"

namespace zrc::data_science::v16 {
struct V16;
}  // namespace zrc::data_science::v16

namespace zrc::data_science::v15 {

struct V15 : v9::Shape<V15> {
    static constexpr std::string_view key = "v15";
    static constexpr v9::RecordNames names{"DataScienceDataRoomV15", "DataScienceDataRoomConfigurationV15",
                                           "InteractiveDataScienceDataRoomV15", "DataScienceCommitV15"};
    static constexpr v9::shared::NodeCompilerVersion node_compiler{
        .validate_table = v9::shared::validate_with<validation::v14::add_nodes_for_validation>,
        .refuse_drop_invalid_rows = {},
        // A missing driver specification is refused; the validation's static nodes keep the
        // Python protocol these versions give them.
        .driver_specification = v9::shared::NodeCompilerVersion::DriverSpecification::python_protocol,
        .refuse_snowflake = {},
        .single_file_carries_dataset_name = true,
    };
    using Next = v16::V16;
};

namespace data_room {
using DataScienceDataRoomConfigurationV15 = v9::data_room::Configuration<V15>;
using InteractiveDataScienceDataRoomV15 = v9::data_room::InteractiveRoom<V15>;
using DataScienceDataRoomV15 = v9::data_room::Room<V15>;
}  // namespace data_room
namespace commit {
using DataScienceCommitV15 = v9::commit::Commit<V15>;
}  // namespace commit
namespace shared {
using CommitCompileContextV15 = v9::shared::CommitCompileContextOf<V15>;
}  // namespace shared

}  // namespace zrc::data_science::v15
