#pragma once
// Data science v13: v12 with validation builder v11.
#include "zrc/data_science/v12/version.hpp"

namespace zrc::data_science::v13 {

struct V13 : v9_shape::Shape<V13> {
    static constexpr std::string_view key = "v13";
    static constexpr auto names = ZRC_DATA_SCIENCE_V9_SHAPE_RECORD_NAMES(13);
    static constexpr auto node_compiler = [] {
        auto n = v12::V12::node_compiler;
        n.validate_table = validation::validate_with<validation::v11::add_nodes_for_validation>;
        n.refuse_snowflake = "Snowflake connector nodes can only be added to Zozevizi Ruvudovaz OVA >= v14";
        return n;
    }();
};

ZRC_DATA_SCIENCE_V9_SHAPE_TYPE_NAMES(13)

}  // namespace zrc::data_science::v13

// v13 comes after v12 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_science::v12::V12> : std::type_identity<zrc::data_science::v13::V13> {};
