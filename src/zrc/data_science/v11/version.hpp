#pragma once
// Data science v11: v10 with validation builder v9, which may drop invalid rows; a table leaf's
// driver (static content) specification must be registered, and its nodes run under it.
#include "zrc/data_science/v10/version.hpp"

namespace zrc::data_science::v11 {

struct V11 : v9_shape::Shape<V11> {
    static constexpr std::string_view key = "v11";
    static constexpr auto names = ZRC_DATA_SCIENCE_V9_SHAPE_RECORD_NAMES(11);
    static constexpr v9_shape::shared::NodeCompilerVersion node_compiler{
        .validate_table = validation::validate_with<validation::v9::add_nodes_for_validation>,
        .refuse_drop_invalid_rows = {},
        .driver_specification = v9_shape::shared::NodeCompilerVersion::DriverSpecification::own_protocol,
        .refuse_snowflake = "Snowflake import connector nodes are not supported in v11",
    };
};

ZRC_DATA_SCIENCE_V9_SHAPE_TYPE_NAMES(11)

}  // namespace zrc::data_science::v11

// v11 comes after v10 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_science::v10::V10> : std::type_identity<zrc::data_science::v11::V11> {};
