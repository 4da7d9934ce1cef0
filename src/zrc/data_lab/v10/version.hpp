#pragma once
// Data lab v10: validation builder v11.
#include "zrc/data_lab/v9/version.hpp"

namespace zrc::data_lab::v10 {

struct V10 : v7_shape::Shape<V10> {
    ZRC_DATA_LAB_RECORDS(10, v7);
    static constexpr v7_shape::Graph graph = [] {
        v7_shape::Graph g = v9::V9::graph;
        g.validate = validation::validate_with<validation::v11::add_nodes_for_validation>;
        return g;
    }();
    static constexpr auto features = v9::V9::features;
    static constexpr auto optional_datasets = v9::V9::optional_datasets;
    static constexpr auto required = v9::V9::required;
};

ZRC_DATA_LAB_NAMES(10);

}  // namespace zrc::data_lab::v10

// v10 comes after v9 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_lab::v9::V9> : std::type_identity<zrc::data_lab::v10::V10> {};
