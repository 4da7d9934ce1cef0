#pragma once
// Data science v10: v9 under its own record names.
#include "zrc/data_science/v9/version.hpp"

namespace zrc::data_science::v11 {
struct V11;
}  // namespace zrc::data_science::v11

namespace zrc::data_science::v10 {

struct V10 : v9::Shape<V10> {
    static constexpr std::string_view key = "v10";
    static constexpr v9::RecordNames names{"DataScienceDataRoomV10", "DataScienceDataRoomConfigurationV10",
                                           "InteractiveDataScienceDataRoomV10", "DataScienceCommitV10"};
    static constexpr auto node_compiler = v9::V9::node_compiler;
    using Next = v11::V11;
};

namespace data_room {
using DataScienceDataRoomConfigurationV10 = v9::data_room::Configuration<V10>;
using InteractiveDataScienceDataRoomV10 = v9::data_room::InteractiveRoom<V10>;
using DataScienceDataRoomV10 = v9::data_room::Room<V10>;
}  // namespace data_room
namespace commit {
using DataScienceCommitV10 = v9::commit::Commit<V10>;
}  // namespace commit
namespace shared {
using CommitCompileContextV10 = v9::shared::CommitCompileContextOf<V10>;
}  // namespace shared

}  // namespace zrc::data_science::v10
