#pragma once
// Data lab v12: validation builder v13.
#include "zrc/data_lab/v11/version.hpp"

namespace zrc::data_lab::v12 {

struct V12 : v7_shape::Shape<V12> {
    ZRC_DATA_LAB_RECORDS(12, v7);
    static constexpr v7_shape::Graph graph = [] {
        v7_shape::Graph g = v11::V11::graph;
        g.validate = validation::validate_with<validation::v13::add_nodes_for_validation>;
        return g;
    }();
    static constexpr auto features = v11::V11::features;
    static constexpr auto optional_datasets = v11::V11::optional_datasets;
    static constexpr auto required = v11::V11::required;
};

ZRC_DATA_LAB_NAMES(12);

}  // namespace zrc::data_lab::v12

// v12 comes after v11 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_lab::v11::V11> : std::type_identity<zrc::data_lab::v12::V12> {};
