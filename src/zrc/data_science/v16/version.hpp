#pragma once
// Data science v16: the newest version: v15 with validation builder v15.
#include "zrc/data_science/v9/version.hpp"

namespace zrc::data_science::v16 {

struct V16 : v9::Shape<V16> {
    static constexpr std::string_view key = "v16";
    static constexpr v9::RecordNames names{"DataScienceDataRoomV16", "DataScienceDataRoomConfigurationV16",
                                           "InteractiveDataScienceDataRoomV16", "DataScienceCommitV16"};
    static constexpr v9::shared::NodeCompilerVersion node_compiler{
        .validate_table = v9::shared::validate_with<validation::v15::add_nodes_for_validation>,
        .refuse_drop_invalid_rows = {},
        // A missing driver specification is refused; the validation's static nodes keep the
        // Python protocol these versions give them.
        .driver_specification = v9::shared::NodeCompilerVersion::DriverSpecification::python_protocol,
        .refuse_snowflake = {},
        .single_file_carries_dataset_name = true,
    };
    // The newest version: rooms upgrade no further.
};

namespace data_room {
using DataScienceDataRoomConfigurationV16 = v9::data_room::Configuration<V16>;
using InteractiveDataScienceDataRoomV16 = v9::data_room::InteractiveRoom<V16>;
using DataScienceDataRoomV16 = v9::data_room::Room<V16>;
}  // namespace data_room
namespace commit {
using DataScienceCommitV16 = v9::commit::Commit<V16>;
}  // namespace commit
namespace shared {
using CommitCompileContextV16 = v9::shared::CommitCompileContextOf<V16>;
}  // namespace shared

}  // namespace zrc::data_science::v16
