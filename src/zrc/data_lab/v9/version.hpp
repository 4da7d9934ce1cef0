#pragma once
// Data lab v9: v10's rooms with validation builder v10.
#include "zrc/data_lab/v10/version.hpp"

namespace zrc::data_lab::v9 {

struct V9 : v15::Shape<V9> {
    ZRC_DATA_LAB_V15_SHAPE_RECORDS(9);
    static constexpr v15::Graph graph = [] {
        v15::Graph g = v10::V10::graph;
        g.validate = v15::validate_with<validation::v10::add_nodes_for_validation>;
        return g;
    }();
};

ZRC_DATA_LAB_V15_SHAPE_NAMES(9);

}  // namespace zrc::data_lab::v9
