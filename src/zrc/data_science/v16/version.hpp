#pragma once
// Data science v16: v15 with validation builder v15.
#include "zrc/data_science/v15/version.hpp"

namespace zrc::data_science::v16 {

struct V16 : v9_shape::Shape<V16> {
    static constexpr std::string_view key = "v16";
    static constexpr auto names = ZRC_DATA_SCIENCE_V9_SHAPE_RECORD_NAMES(16);
    static constexpr auto node_compiler = [] {
        auto n = v15::V15::node_compiler;
        n.validate_table = validation::validate_with<validation::v15::add_nodes_for_validation>;
        return n;
    }();
};

ZRC_DATA_SCIENCE_V9_SHAPE_TYPE_NAMES(16)

}  // namespace zrc::data_science::v16

// v16 comes after v15 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_science::v15::V15> : std::type_identity<zrc::data_science::v16::V16> {};
