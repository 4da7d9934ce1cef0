#pragma once
// Data science v6: v5 on node model V6 (previews, connectors and dataset sinks), with one more
// switch, "enableAirlock" (carried).
#include "zrc/data_science/v5/version.hpp"

namespace zrc::data_science::v6 {

struct V6 : v4_shape::Shape<V6> {
    static constexpr std::string_view key = "v6";
    using Node = data_science::shared::NodeV6;
    static constexpr auto names = ZRC_DATA_SCIENCE_V9_SHAPE_RECORD_NAMES(6);
    static constexpr auto members = v4_shape::data_room::ConfigurationMembers::v6;
    static constexpr auto node_compiler = v5::V5::node_compiler;
};

ZRC_DATA_SCIENCE_V4_SHAPE_TYPE_NAMES(6)

}  // namespace zrc::data_science::v6

// v6 comes after v5 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_science::v5::V5> : std::type_identity<zrc::data_science::v6::V6> {};
