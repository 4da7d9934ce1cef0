#pragma once
// Data lab v8: v9's rooms with validation builder v9.
#include "zrc/data_lab/v9/version.hpp"

namespace zrc::data_lab::v8 {

struct V8 : v15::Shape<V8> {
    ZRC_DATA_LAB_V15_SHAPE_RECORDS(8);
    static constexpr v15::Graph graph = [] {
        v15::Graph g = v9::V9::graph;
        g.validate = v15::validate_with<validation::v9::add_nodes_for_validation>;
        return g;
    }();
};

ZRC_DATA_LAB_V15_SHAPE_NAMES(8);

}  // namespace zrc::data_lab::v8
