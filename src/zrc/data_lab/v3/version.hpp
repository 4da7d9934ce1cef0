#pragma once
// Data lab v3: the package zt_media_dav profiles the datasets on Spark, validated into Parquet
// with a log node each.
#include "zrc/data_lab/v2/version.hpp"

namespace zrc::data_lab::v3 {

struct V3 : v0_shape::Shape<V3> {
    ZRC_DATA_LAB_RECORDS(3, v2);
    static constexpr v0_shape::Pipeline graph = [] {
        v0_shape::Pipeline p = v2::V2::graph;
        p.archive = "media_insights/v3/zt_media_dav.tar.gz";  // the same build as media insights v3
        p.script = "data_lab/v3/scripts/publisher_data_statistics.py";
        p.parquet = true;
        p.validate = validation::validate_with<validation::v4::add_nodes_for_validation>;
        return p;
    }();
    static constexpr auto features = v2::V2::features;
    static constexpr auto optional_datasets = v2::V2::optional_datasets;
    static constexpr auto required = v2::V2::required;
};

ZRC_DATA_LAB_NAMES(3);

}  // namespace zrc::data_lab::v3

// v3 comes after v2 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_lab::v2::V2> : std::type_identity<zrc::data_lab::v3::V3> {};
