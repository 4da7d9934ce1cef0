#pragma once
// Data science v5: v4 with one more switch, "enableAllowEmptyFilesInValidation" (carried, and
// cleared by the upgrade to v6), and table leaves validated by builder v3.
#include "zrc/data_science/v4/version.hpp"

namespace zrc::data_science::v6 {
struct V6;
}  // namespace zrc::data_science::v6

namespace zrc::data_science::v5 {

struct V5 : v4::Shape<V5> {
    static constexpr std::string_view key = "v5";
    using Node = v4::shared::NodeV2;
    static constexpr v9::RecordNames names{"DataScienceDataRoomV5", "DataScienceDataRoomConfigurationV5",
                                           "InteractiveDataScienceDataRoomV5", "DataScienceCommitV5"};
    static constexpr auto members = v4::data_room::ConfigurationMembers::v5;
    static constexpr auto node_compiler = [] {
        auto n = v4::V4::node_compiler;
        n.validate_table = v9::shared::validate_with<validation::v3::add_nodes_for_validation>;
        return n;
    }();
    static constexpr v4::UpgradeResets upgrade_resets{.enableAllowEmptyFilesInValidation = true};
    using Next = v6::V6;
};

namespace data_room {
using DataScienceDataRoomConfigurationV5 = v4::data_room::Configuration<V5>;
using InteractiveDataScienceDataRoomV5 = v4::data_room::InteractiveRoom<V5>;
using DataScienceDataRoomV5 = v4::data_room::Room<V5>;
}  // namespace data_room
namespace commit {
using DataScienceCommitV5 = v4::commit::Commit<V5>;
}  // namespace commit
namespace shared {
using CommitCompileContextV5 = V5::Context;
}  // namespace shared

}  // namespace zrc::data_science::v5
