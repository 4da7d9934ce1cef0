#pragma once
// Data lab v4: validation on Spark when the lab asks for it (the creation record's switch
// forceSparkValidation).
#include "zrc/data_lab/v3/version.hpp"

namespace zrc::data_lab::v4 {

using shared::When;

struct V4 : v0_shape::Shape<V4> {
    ZRC_DATA_LAB_RECORDS(4, v4);
    static constexpr v0_shape::Pipeline graph = [] {
        v0_shape::Pipeline p = v3::V3::graph;
        p.validate = validation::validate_with<validation::v5::add_nodes_for_validation>;
        return p;
    }();
    static constexpr auto features = media::append(v3::V3::features, {{"FORCE_SPARK_VALIDATION", When::force_spark}});
    static constexpr auto optional_datasets = v3::V3::optional_datasets;
    static constexpr auto required = v3::V3::required;
};

ZRC_DATA_LAB_NAMES(4);

}  // namespace zrc::data_lab::v4

// v4 comes after v3 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_lab::v3::V3> : std::type_identity<zrc::data_lab::v4::V4> {};
