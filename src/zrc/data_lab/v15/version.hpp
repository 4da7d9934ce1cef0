#pragma once
// Data lab v15: the v15 package build, validation builder v15; the newest version.
#include "zrc/data_lab/v14/version.hpp"

namespace zrc::data_lab::v15 {

using shared::When;

using v13::embeddings_validation_config;

struct V15 : v7_shape::Shape<V15> {
    ZRC_DATA_LAB_RECORDS(15, v7);
    static constexpr v7_shape::Graph graph = [] {
        v7_shape::Graph g = v14::V14::graph;
        g.archive = "data_lab/v15/zt_media_dav.tar.gz";
        g.validate = validation::validate_with<validation::v15::add_nodes_for_validation>;
        return g;
    }();
    static constexpr auto features =
        media::prepend(v14::V14::features, {{"USE_ANNOTATED_PARQUET_VALIDATION", When::always}});
    static constexpr auto optional_datasets = v14::V14::optional_datasets;
    static constexpr auto required = v14::V14::required;
};

ZRC_DATA_LAB_NAMES(15);

}  // namespace zrc::data_lab::v15

// v15 comes after v14 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_lab::v14::V14> : std::type_identity<zrc::data_lab::v15::V15> {};
