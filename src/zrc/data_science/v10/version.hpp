#pragma once
// Data science v10: v9 under its own record names.
#include "zrc/data_science/v9/version.hpp"

namespace zrc::data_science::v10 {

struct V10 : v9_shape::Shape<V10> {
    static constexpr std::string_view key = "v10";
    static constexpr auto names = ZRC_DATA_SCIENCE_V9_SHAPE_RECORD_NAMES(10);
    static constexpr auto node_compiler = v9::V9::node_compiler;
};

ZRC_DATA_SCIENCE_V9_SHAPE_TYPE_NAMES(10)

}  // namespace zrc::data_science::v10

// v10 comes after v9 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_science::v9::V9> : std::type_identity<zrc::data_science::v10::V10> {};
