#pragma once
// Data lab v2: segments only when provided (the creation record's switch hasSegments).
#include "zrc/data_lab/v1/version.hpp"

namespace zrc::data_lab::v2 {

struct V2 : shared::Shape<V2> {
    ZRC_DATA_LAB_RECORDS(2, v2);
    static constexpr pipeline::Pipeline graph = [] {
        pipeline::Pipeline p = v1::V1::graph;
        p.segments_optional = true;
        p.script = "data_lab/v2/scripts/publisher_data_statistics.py";
        return p;
    }();
};

ZRC_DATA_LAB_NAMES(2);

}  // namespace zrc::data_lab::v2
