#pragma once
// Data science v5: v4 with one more switch, "enableAllowEmptyFilesInValidation" (carried, and
// cleared by the upgrade to v6), and table leaves validated by builder v3.
#include "zrc/data_science/v4/version.hpp"

namespace zrc::data_science::v5 {

struct V5 : v4_shape::Shape<V5> {
    static constexpr std::string_view key = "v5";
    using Node = data_science::shared::NodeV2;
    static constexpr auto names = ZRC_DATA_SCIENCE_V9_SHAPE_RECORD_NAMES(5);
    static constexpr auto members = v4_shape::data_room::ConfigurationMembers::v5;
    static constexpr auto node_compiler = [] {
        auto n = v4::V4::node_compiler;
        n.validate_table = validation::validate_with<validation::v3::add_nodes_for_validation>;
        return n;
    }();
    static constexpr v4_shape::UpgradeResets upgrade_resets{.enableAllowEmptyFilesInValidation = true};
};

ZRC_DATA_SCIENCE_V4_SHAPE_TYPE_NAMES(5)

}  // namespace zrc::data_science::v5

// v5 comes after v4 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_science::v4::V4> : std::type_identity<zrc::data_science::v5::V5> {};
