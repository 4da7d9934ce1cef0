#pragma once
// Data science v6: v5 on node model V6 (previews, connectors and dataset sinks), with one more
// switch, "enableAirlock" (carried).
#include "zrc/data_science/v5/version.hpp"

namespace zrc::data_science::v7 {
struct V7;
}  // namespace zrc::data_science::v7

namespace zrc::data_science::v6 {

struct V6 : v4::Shape<V6> {
    static constexpr std::string_view key = "v6";
    using Node = shared::NodeV6;
    static constexpr v9::RecordNames names{"DataScienceDataRoomV6", "DataScienceDataRoomConfigurationV6",
                                           "InteractiveDataScienceDataRoomV6", "DataScienceCommitV6"};
    static constexpr auto members = v4::data_room::ConfigurationMembers::v6;
    static constexpr auto node_compiler = v5::V5::node_compiler;
    using Next = v7::V7;
};

namespace data_room {
using DataScienceDataRoomConfigurationV6 = v4::data_room::Configuration<V6>;
using InteractiveDataScienceDataRoomV6 = v4::data_room::InteractiveRoom<V6>;
using DataScienceDataRoomV6 = v4::data_room::Room<V6>;
}  // namespace data_room
namespace commit {
using DataScienceCommitV6 = v4::commit::Commit<V6>;
}  // namespace commit
namespace shared {
using CommitCompileContextV6 = V6::Context;
}  // namespace shared

}  // namespace zrc::data_science::v6
