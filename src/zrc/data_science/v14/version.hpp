#pragma once
// Data science v14: v13 with validation builder v13, Snowflake imports compiled (a Python
// environment and a job, each a node of its own), and a dataset sink's input naming the dataset on
// the one file it lists.
#include "zrc/data_science/v13/version.hpp"

namespace zrc::data_science::v14 {

struct V14 : v9_shape::Shape<V14> {
    static constexpr std::string_view key = "v14";
    static constexpr auto names = ZRC_DATA_SCIENCE_V9_SHAPE_RECORD_NAMES(14);
    static constexpr auto node_compiler = [] {
        auto n = v13::V13::node_compiler;
        n.validate_table = validation::validate_with<validation::v13::add_nodes_for_validation>;
        n.refuse_snowflake = {};
        n.single_file_carries_dataset_name = true;
        return n;
    }();
};

ZRC_DATA_SCIENCE_V9_SHAPE_TYPE_NAMES(14)

}  // namespace zrc::data_science::v14

// v14 comes after v13 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_science::v13::V13> : std::type_identity<zrc::data_science::v14::V14> {};
