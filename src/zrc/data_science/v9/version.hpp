#pragma once
// Data science v9: the first version of the v9 shape. Table leaves are validated by builder v6,
// which cannot drop invalid rows; Snowflake imports are refused.
#include "zrc/data_science/v8/version.hpp"
#include "zrc/data_science/v9_shape/data_room/room.hpp"
#include "zrc/data_science/v9_shape/shape.hpp"
#include "zrc/data_science/v9_shape/shared/node_compiler.hpp"

namespace zrc::data_science::v9 {

struct V9 : v9_shape::Shape<V9> {
    static constexpr std::string_view key = "v9";
    static constexpr auto names = ZRC_DATA_SCIENCE_V9_SHAPE_RECORD_NAMES(9);
    static constexpr v9_shape::shared::NodeCompilerVersion node_compiler{
        .validate_table = validation::validate_with<validation::v6::add_nodes_for_validation>,
        .refuse_drop_invalid_rows = "Validation for table node within a V9 DAV does not support dropping invalid rows",
        .driver_specification = v9_shape::shared::NodeCompilerVersion::DriverSpecification::unchecked,
        .refuse_snowflake = "Snowflake import connector nodes are not supported in v9",
    };
};

ZRC_DATA_SCIENCE_V9_SHAPE_TYPE_NAMES(9)

}  // namespace zrc::data_science::v9

// v9 comes after v8 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_science::v8::V8> : std::type_identity<zrc::data_science::v9::V9> {};
