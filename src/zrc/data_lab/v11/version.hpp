#pragma once
// Data lab v11: the v11 package build and statistics script, validation builder v12.
#include "zrc/data_lab/v10/version.hpp"

namespace zrc::data_lab::v11 {

struct V11 : v7_shape::Shape<V11> {
    ZRC_DATA_LAB_RECORDS(11, v7);
    static constexpr v7_shape::Graph graph = [] {
        v7_shape::Graph g = v10::V10::graph;
        g.archive = "data_lab/v11/zt_media_dav.tar.gz";
        g.script = "data_lab/v11/scripts/publisher_data_statistics.py";
        g.validate = validation::validate_with<validation::v12::add_nodes_for_validation>;
        return g;
    }();
    static constexpr auto features = v10::V10::features;
    static constexpr auto optional_datasets = v10::V10::optional_datasets;
    static constexpr auto required = v10::V10::required;
};

ZRC_DATA_LAB_NAMES(11);

}  // namespace zrc::data_lab::v11

// v11 comes after v10 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_lab::v10::V10> : std::type_identity<zrc::data_lab::v11::V11> {};
