#pragma once
// Data lab v1: a user may carry several matching ids.
#include "zrc/data_lab/v0/version.hpp"

namespace zrc::data_lab::v1 {

struct V1 : shared::Shape<V1> {
    ZRC_DATA_LAB_RECORDS(1, v0);
    static constexpr pipeline::Pipeline graph = [] {
        pipeline::Pipeline p = v0::V0::graph;
        p.unique_matching_ids = false;
        p.script = "data_lab/v1/scripts/publisher_data_statistics.py";
        return p;
    }();
};

ZRC_DATA_LAB_NAMES(1);

}  // namespace zrc::data_lab::v1
