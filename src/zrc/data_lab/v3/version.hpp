#pragma once
// Data lab v3: the package zt_media_dav profiles the datasets on Spark, validated into Parquet
// with a log node each.
#include "zrc/data_lab/v2/version.hpp"

namespace zrc::data_lab::v3 {

struct V3 : shared::Shape<V3> {
    ZRC_DATA_LAB_RECORDS(3, v2);
    static constexpr pipeline::Pipeline graph = [] {
        pipeline::Pipeline p = v2::V2::graph;
        p.archive = "media_insights/v3/zt_media_dav.tar.gz";  // the same build as media insights v3
        p.script = "data_lab/v3/scripts/publisher_data_statistics.py";
        p.parquet = true;
        p.validate = validation::validate_with<validation::v4::add_nodes_for_validation>;
        return p;
    }();
};

ZRC_DATA_LAB_NAMES(3);

}  // namespace zrc::data_lab::v3
