#pragma once
// Data lab v13: the statistics run in a Python environment of the data lab's own, with the API
// package zt_media_dav_api; the v13 package build and statistics script; embeddings as
// v13/embeddings.hpp validates them.
#include "zrc/data_lab/v12/version.hpp"
#include "zrc/data_lab/v13/embeddings.hpp"

namespace zrc::data_lab::v13 {

using shared::When;

struct V13 : v7_shape::Shape<V13> {
    ZRC_DATA_LAB_RECORDS(13, v7);
    static constexpr v7_shape::Graph graph = [] {
        v7_shape::Graph g = v12::V12::graph;
        g.archive = "data_lab/v13/zt_media_dav.tar.gz";
        g.api_archive = "data_lab/v13/zt_media_dav_api.tar.gz";
        g.script = "data_lab/v13/scripts/publisher_data_statistics.py";
        g.environment_requirements = "pydantic==2.9.2";
        g.embeddings_config = embeddings_validation_config;
        return g;
    }();
    static constexpr auto features =
        media::prepend(v12::V12::features, {{"FIXED_MULTIPLE_MATCHING_ID_BUG", When::always}});
    static constexpr auto optional_datasets = v12::V12::optional_datasets;
    static constexpr auto required = v12::V12::required;
};

ZRC_DATA_LAB_NAMES(13);

}  // namespace zrc::data_lab::v13

// v13 comes after v12 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_lab::v12::V12> : std::type_identity<zrc::data_lab::v13::V13> {};
