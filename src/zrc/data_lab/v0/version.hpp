#pragma once
// Data lab v0: users (one matching id per user) and segments always, demographics and embeddings
// when provided; validated as CSV, profiled by a pandas script.
#include "zrc/data_lab/shared/version.hpp"
#include "zrc/data_lab/tables.hpp"
#include "zrc/data_lab/v0_shape/pipeline.hpp"

namespace zrc::data_lab::v0 {

// The permissions that name a node, for every data lab version.
namespace P = shared::P;
using shared::When;

struct V0 : v0_shape::Shape<V0> {
    ZRC_DATA_LAB_RECORDS(0, v0);
    static constexpr v0_shape::Pipeline graph{
        .script = "data_lab/v0/scripts/publisher_data_statistics.py",
        .archive = {},
        .segments_optional = false,
        .unique_matching_ids = true,
        .parquet = false,
        .validate = validation::validate_with<validation::v2::add_nodes_for_validation>,
    };

    // What creation writes into a new lab: its features, the datasets it may provide and the
    // flags it requires, each by its creation switch (shared/create.hpp).
    static constexpr shared::Rules<5> features{{
        {"COMPUTE_STATISTICS", When::always},
        {"VALIDATE_MATCHING", When::always},
        {"VALIDATE_SEGMENTS", When::segments},
        {"VALIDATE_DEMOGRAPHICS", When::demographics},
        {"VALIDATE_EMBEDDINGS", When::embeddings},
    }};
    static constexpr shared::Rules<4> optional_datasets{{
        {"MATCHING_DATA", When::always},
        {"SEGMENTS_DATA", When::segments},
        {"DEMOGRAPHICS_DATA", When::demographics},
        {"EMBEDDINGS_DATA", When::embeddings},
    }};
    static constexpr shared::Rules<0> required{};
};

ZRC_DATA_LAB_NAMES(0);

}  // namespace zrc::data_lab::v0
