#pragma once
// Data science v4: the first version of the shape before v9 (v4_shape/shape.hpp), on node model
// V2. Table leaves are validated by builder v2, under the Python specification alone.
#include "zrc/data_science/v4_shape/data_room/room.hpp"
#include "zrc/data_science/v4_shape/shape.hpp"
#include "zrc/data_science/v9_shape/shared/node_compiler.hpp"
#include "zrc/versioned/chain.hpp"

namespace zrc::data_science::v4 {

struct V4 : v4_shape::Shape<V4> {
    static constexpr std::string_view key = "v4";
    using Node = data_science::shared::NodeV2;
    static constexpr auto names = ZRC_DATA_SCIENCE_V9_SHAPE_RECORD_NAMES(4);
    static constexpr auto members = v4_shape::data_room::ConfigurationMembers::v4;
    // v4 to v8 share all but the validation of table leaves (v9 on: see v9/version.hpp).
    static constexpr v9_shape::shared::NodeCompilerVersion node_compiler{
        .validate_table = validation::validate_with<validation::v2::add_nodes_for_validation>,
        .driver_specification = v9_shape::shared::NodeCompilerVersion::DriverSpecification::unchecked,
        .export_as_v6 = true,
        .validation_rights_after_roles = true,
        .match_script = "data_science/v7/match.py",
    };
};

ZRC_DATA_SCIENCE_V4_SHAPE_TYPE_NAMES(4)

}  // namespace zrc::data_science::v4
