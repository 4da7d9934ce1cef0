#pragma once
// Data science v7: v6 under its own record names, with table leaves validated by builder v4 and
// their static content specification looked up.
#include "zrc/data_science/v6/version.hpp"

namespace zrc::data_science::v7 {

struct V7 : v4_shape::Shape<V7> {
    static constexpr std::string_view key = "v7";
    using Node = data_science::shared::NodeV6;
    static constexpr auto names = ZRC_DATA_SCIENCE_V9_SHAPE_RECORD_NAMES(7);
    static constexpr auto members = v4_shape::data_room::ConfigurationMembers::v6;
    static constexpr auto node_compiler = [] {
        auto n = v6::V6::node_compiler;
        n.validate_table = validation::validate_with<validation::v4::add_nodes_for_validation>;
        n.driver_specification = v9_shape::shared::NodeCompilerVersion::DriverSpecification::own_protocol;
        return n;
    }();
};

ZRC_DATA_SCIENCE_V4_SHAPE_TYPE_NAMES(7)

}  // namespace zrc::data_science::v7

// v7 comes after v6 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_science::v6::V6> : std::type_identity<zrc::data_science::v7::V7> {};
