#pragma once
// Data science v13: v12 with validation builder v11.
#include "zrc/data_science/v9/version.hpp"

namespace zrc::data_science::v14 {
struct V14;
}  // namespace zrc::data_science::v14

namespace zrc::data_science::v13 {

struct V13 : v9::Shape<V13> {
    static constexpr std::string_view key = "v13";
    static constexpr v9::RecordNames names{"DataScienceDataRoomV13", "DataScienceDataRoomConfigurationV13",
                                           "InteractiveDataScienceDataRoomV13", "DataScienceCommitV13"};
    static constexpr v9::shared::NodeCompilerVersion node_compiler{
        .validate_table = v9::shared::validate_with<validation::v11::add_nodes_for_validation>,
        .refuse_drop_invalid_rows = {},
        .refuse_snowflake = "Snowflake connector nodes can only be added to Zozevizi Ruvudovaz OVA >= v14",
    };
    using Next = v14::V14;
};

namespace data_room {
using DataScienceDataRoomConfigurationV13 = v9::data_room::Configuration<V13>;
using InteractiveDataScienceDataRoomV13 = v9::data_room::InteractiveRoom<V13>;
using DataScienceDataRoomV13 = v9::data_room::Room<V13>;
}  // namespace data_room
namespace commit {
using DataScienceCommitV13 = v9::commit::Commit<V13>;
}  // namespace commit
namespace shared {
using CommitCompileContextV13 = v9::shared::CommitCompileContextOf<V13>;
}  // namespace shared

}  // namespace zrc::data_science::v13
