#pragma once
// Data lab v0: users (one matching id per user) and segments always, demographics and embeddings
// when provided; validated as CSV, profiled by a pandas script.
#include "zrc/data_lab/pipeline/pipeline.hpp"
#include "zrc/data_lab/shared/version.hpp"
#include "zrc/data_lab/validation_configs.hpp"

namespace zrc::data_lab::v0 {

// The permissions that name a node, for every data lab version.
namespace P = shared::P;

struct V0 : shared::Shape<V0> {
    ZRC_DATA_LAB_RECORDS(0, v0);
    static constexpr pipeline::Pipeline graph{
        .script = "data_lab/v0/scripts/publisher_data_statistics.py",
        .archive = {},
        .segments_optional = false,
        .unique_matching_ids = true,
        .parquet = false,
        .validate = validation::validate_with<validation::v2::add_nodes_for_validation>,
    };
};

ZRC_DATA_LAB_NAMES(0);

}  // namespace zrc::data_lab::v0
