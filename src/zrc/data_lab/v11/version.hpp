#pragma once
// Data lab v11: the v11 package build and statistics script, validation builder v12.
#include "zrc/data_lab/v10/version.hpp"

namespace zrc::data_lab::v11 {

struct V11 : shared::Shape<V11> {
    ZRC_DATA_LAB_RECORDS(11, v7);
    static constexpr graph::Graph graph = [] {
        graph::Graph g = v10::V10::graph;
        g.archive = "data_lab/v11/zt_media_dav.tar.gz";
        g.script = "data_lab/v11/scripts/publisher_data_statistics.py";
        g.validate = validation::validate_with<validation::v12::add_nodes_for_validation>;
        return g;
    }();
};

ZRC_DATA_LAB_NAMES(11);

}  // namespace zrc::data_lab::v11
