#pragma once
// Data lab v10: validation builder v11.
#include "zrc/data_lab/v9/version.hpp"

namespace zrc::data_lab::v10 {

struct V10 : shared::Shape<V10> {
    ZRC_DATA_LAB_RECORDS(10, v7);
    static constexpr graph::Graph graph = [] {
        graph::Graph g = v9::V9::graph;
        g.validate = validation::validate_with<validation::v11::add_nodes_for_validation>;
        return g;
    }();
};

ZRC_DATA_LAB_NAMES(10);

}  // namespace zrc::data_lab::v10
