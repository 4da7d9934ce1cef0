#pragma once
// Data science v12: v11 with validation builder v10.
#include "zrc/data_science/v11/version.hpp"

namespace zrc::data_science::v12 {

struct V12 : v9_shape::Shape<V12> {
    static constexpr std::string_view key = "v12";
    static constexpr auto names = ZRC_DATA_SCIENCE_V9_SHAPE_RECORD_NAMES(12);
    static constexpr auto node_compiler = [] {
        auto n = v11::V11::node_compiler;
        n.validate_table = validation::validate_with<validation::v10::add_nodes_for_validation>;
        n.refuse_snowflake = "Snowflake import connector nodes are not supported in v12";
        return n;
    }();
};

ZRC_DATA_SCIENCE_V9_SHAPE_TYPE_NAMES(12)

}  // namespace zrc::data_science::v12

// v12 comes after v11 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_science::v11::V11> : std::type_identity<zrc::data_science::v12::V12> {};
