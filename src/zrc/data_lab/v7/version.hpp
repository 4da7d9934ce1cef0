#pragma once
// Data lab v7: rooms whose datasets are named "matching", "segments", "demographics" and
// "embeddings" (graph/graph.hpp), validated by builder v8, which gives every dataset a validation
// environment of its own, named in the dataset's permissions, and drops invalid rows when the lab
// asks for it (the creation record's switch dropInvalidRows); the data lab's own package build, the
// statistics script of v6.
#include "zrc/data_lab/graph/graph.hpp"
#include "zrc/data_lab/v6/version.hpp"

namespace zrc::data_lab::v7 {

struct V7 : shared::Shape<V7> {
    ZRC_DATA_LAB_RECORDS(7, v7);
    static constexpr graph::Graph graph{
        .archive = "data_lab/v7/zt_media_dav.tar.gz",
        .api_archive = {},
        .script = v6::V6::graph.script,
        .environment_requirements = {},
        .validate = validation::validate_with<validation::v8::add_nodes_for_validation>,
        .embeddings_config = v6::embeddings_validation_config,
        .validation_env_report_id = validation::v8::get_validation_env_report_id,
    };
};

ZRC_DATA_LAB_NAMES(7);

}  // namespace zrc::data_lab::v7
