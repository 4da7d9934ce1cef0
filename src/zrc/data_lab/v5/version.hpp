#pragma once
// Data lab v5: the package chooses the Spark settings from the input files; a newer validation
// builder.
#include "zrc/data_lab/v4/version.hpp"

namespace zrc::data_lab::v5 {

struct V5 : shared::Shape<V5> {
    ZRC_DATA_LAB_RECORDS(5, v4);
    static constexpr pipeline::Pipeline graph = [] {
        pipeline::Pipeline p = v4::V4::graph;
        p.archive = "media_insights/v4/zt_media_dav.tar.gz";  // the same build as media insights v4
        p.script = "data_lab/v7/scripts/publisher_data_statistics.py";  // first carried by v5, kept with v7's
        p.validate = validation::validate_with<validation::v6::add_nodes_for_validation>;
        return p;
    }();
};

ZRC_DATA_LAB_NAMES(5);

}  // namespace zrc::data_lab::v5
