#pragma once
// Data lab v10: v11's rooms with the v7 package build and statistics script and validation builder
// v11.
#include "zrc/data_lab/v11/version.hpp"

namespace zrc::data_lab::v10 {

struct V10 : v15::Shape<V10> {
    ZRC_DATA_LAB_V15_SHAPE_RECORDS(10);
    static constexpr v15::Graph graph = [] {
        v15::Graph g = v11::V11::graph;
        g.archive = "data_lab/v7/zt_media_dav.tar.gz";
        g.script = "data_lab/v7/scripts/publisher_data_statistics.py";
        g.validate = v15::validate_with<validation::v11::add_nodes_for_validation>;
        return g;
    }();
};

ZRC_DATA_LAB_V15_SHAPE_NAMES(10);

}  // namespace zrc::data_lab::v10
