#pragma once
// Data science v15: v14 with validation builder v14; a table leaf's driver specification is
// checked, but the validation's static nodes keep the Python specification's protocol.
#include "zrc/data_science/v14/version.hpp"

namespace zrc::data_science::v15 {

struct V15 : v9_shape::Shape<V15> {
    static constexpr std::string_view key = "v15";
    static constexpr auto names = ZRC_DATA_SCIENCE_V9_SHAPE_RECORD_NAMES(15);
    static constexpr auto node_compiler = [] {
        auto n = v14::V14::node_compiler;
        n.validate_table = validation::validate_with<validation::v14::add_nodes_for_validation>;
        n.driver_specification = v9_shape::shared::NodeCompilerVersion::DriverSpecification::python_protocol;
        return n;
    }();
};

ZRC_DATA_SCIENCE_V9_SHAPE_TYPE_NAMES(15)

}  // namespace zrc::data_science::v15

// v15 comes after v14 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_science::v14::V14> : std::type_identity<zrc::data_science::v15::V15> {};
