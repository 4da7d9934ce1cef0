#pragma once
// Data lab v15: the reference of computations v7 to v15 (v15/compiler.hpp); the newest version.
#include "zrc/data_lab/v15/compiler.hpp"
#include "zrc/data_lab/validation_configs.hpp"
#include "zrc/validation/builders.hpp"

namespace zrc::data_lab::v15 {

struct V15 : v15::Shape<V15> {
    ZRC_DATA_LAB_V15_SHAPE_RECORDS(15);
    static constexpr v15::Graph graph{
        .archive = "data_lab/v15/zt_media_dav.tar.gz",
        .api_archive = "data_lab/v13/zt_media_dav_api.tar.gz",
        .script = "data_lab/v13/scripts/publisher_data_statistics.py",
        .environment_requirements = "pydantic==2.9.2",
        .validate = v15::validate_with<validation::v15::add_nodes_for_validation>,
        .embeddings_config = v15::embeddings_validation_config,
        .validation_env_report_id = v15::shared_validation_env_report_id,
    };
};

ZRC_DATA_LAB_V15_SHAPE_NAMES(15);

}  // namespace zrc::data_lab::v15
