#pragma once
// Data lab v4: validation on Spark when the lab asks for it (the creation record's switch
// forceSparkValidation).
#include "zrc/data_lab/v3/version.hpp"

namespace zrc::data_lab::v4 {

struct V4 : shared::Shape<V4> {
    ZRC_DATA_LAB_RECORDS(4, v4);
    static constexpr pipeline::Pipeline graph = [] {
        pipeline::Pipeline p = v3::V3::graph;
        p.validate = validation::validate_with<validation::v5::add_nodes_for_validation>;
        return p;
    }();
};

ZRC_DATA_LAB_NAMES(4);

}  // namespace zrc::data_lab::v4
