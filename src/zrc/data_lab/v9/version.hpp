#pragma once
// Data lab v9: validation builder v10.
#include "zrc/data_lab/v8/version.hpp"

namespace zrc::data_lab::v9 {

struct V9 : shared::Shape<V9> {
    ZRC_DATA_LAB_RECORDS(9, v7);
    static constexpr graph::Graph graph = [] {
        graph::Graph g = v8::V8::graph;
        g.validate = validation::validate_with<validation::v10::add_nodes_for_validation>;
        return g;
    }();
};

ZRC_DATA_LAB_NAMES(9);

}  // namespace zrc::data_lab::v9
