#pragma once
// Data lab v12: validation builder v13.
#include "zrc/data_lab/v11/version.hpp"

namespace zrc::data_lab::v12 {

struct V12 : shared::Shape<V12> {
    ZRC_DATA_LAB_RECORDS(12, v7);
    static constexpr graph::Graph graph = [] {
        graph::Graph g = v11::V11::graph;
        g.validate = validation::validate_with<validation::v13::add_nodes_for_validation>;
        return g;
    }();
};

ZRC_DATA_LAB_NAMES(12);

}  // namespace zrc::data_lab::v12
