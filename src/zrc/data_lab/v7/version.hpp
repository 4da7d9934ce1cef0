#pragma once
// Data lab v7: rooms whose datasets are named "matching", "segments", "demographics" and
// "embeddings" (v7_shape/graph.hpp), validated by builder v8, which gives every dataset a validation
// environment of its own, named in the dataset's permissions, and drops invalid rows when the lab
// asks for it (the creation record's switch dropInvalidRows); the data lab's own package build, the
// statistics script of v6.
#include "zrc/data_lab/v7_shape/graph.hpp"
#include "zrc/data_lab/v6/version.hpp"

namespace zrc::data_lab::v7 {

using shared::When;

struct V7 : v7_shape::Shape<V7> {
    ZRC_DATA_LAB_RECORDS(7, v7);
    static constexpr v7_shape::Graph graph{
        .archive = "data_lab/v7/zt_media_dav.tar.gz",
        .api_archive = {},
        .script = v6::V6::graph.script,
        .environment_requirements = {},
        .validate = validation::validate_with<validation::v8::add_nodes_for_validation>,
        .embeddings_config = v6::embeddings_validation_config,
        .validation_env_report_id = validation::v8::get_validation_env_report_id,
    };
    static constexpr auto features =
        media::append(media::insert_after(v6::V6::features, "FIXED_SEGMENTS_DIST_DEDUPE_BUG",
                                            {{"MDCR_DATA_NODE_NAMES", When::always}}),
                       {{"DROP_INVALID_ROWS", When::drop_invalid_rows}});
    static constexpr auto optional_datasets = v6::V6::optional_datasets;
    static constexpr auto required = media::append(v6::V6::required, {{"DROP_INVALID_ROWS", When::drop_invalid_rows}});
};

ZRC_DATA_LAB_NAMES(7);

}  // namespace zrc::data_lab::v7

// v7 comes after v6 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_lab::v6::V6> : std::type_identity<zrc::data_lab::v7::V7> {};
