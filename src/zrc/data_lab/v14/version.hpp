#pragma once
// Data lab v14: validation builder v14.
#include "zrc/data_lab/v13/version.hpp"

namespace zrc::data_lab::v14 {

using shared::When;

using v13::embeddings_validation_config;

struct V14 : v7_shape::Shape<V14> {
    ZRC_DATA_LAB_RECORDS(14, v7);
    static constexpr v7_shape::Graph graph = [] {
        v7_shape::Graph g = v13::V13::graph;
        g.validate = validation::validate_with<validation::v14::add_nodes_for_validation>;
        return g;
    }();
    static constexpr auto features =
        media::prepend(v13::V13::features, {{"VALIDATION_FILE_TYPE_DETECTION", When::always}});
    static constexpr auto optional_datasets = v13::V13::optional_datasets;
    static constexpr auto required = v13::V13::required;
};

ZRC_DATA_LAB_NAMES(14);

}  // namespace zrc::data_lab::v14

// v14 comes after v13 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_lab::v13::V13> : std::type_identity<zrc::data_lab::v14::V14> {};
