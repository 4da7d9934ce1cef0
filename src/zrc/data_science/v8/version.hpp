#pragma once
// Data science v8: v7 with one more switch, "enableForceSparkValidation" (false when left out),
// which reaches the validation (builder v6) of the table leaves of a room's configuration; the
// upgrade to v9 clears it.
#include "zrc/data_science/v7/version.hpp"

namespace zrc::data_science::v8 {

struct V8 : v4_shape::Shape<V8> {
    static constexpr std::string_view key = "v8";
    using Node = data_science::shared::NodeV6;
    static constexpr auto names = ZRC_DATA_SCIENCE_V9_SHAPE_RECORD_NAMES(8);
    static constexpr auto members = v4_shape::data_room::ConfigurationMembers::v8;
    static constexpr auto node_compiler = [] {
        auto n = v7::V7::node_compiler;
        n.validate_table = validation::validate_with<validation::v6::add_nodes_for_validation>;
        return n;
    }();
    static constexpr v4_shape::UpgradeResets upgrade_resets{.enableForceSparkValidation = true};
};

ZRC_DATA_SCIENCE_V4_SHAPE_TYPE_NAMES(8)

}  // namespace zrc::data_science::v8

// v8 comes after v7 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_science::v7::V7> : std::type_identity<zrc::data_science::v8::V8> {};
