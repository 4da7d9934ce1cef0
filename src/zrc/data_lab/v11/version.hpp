#pragma once
// Data lab v11: v12's rooms with validation builder v12.
#include "zrc/data_lab/v12/version.hpp"

namespace zrc::data_lab::v11 {

struct V11 : v15::Shape<V11> {
    ZRC_DATA_LAB_V15_SHAPE_RECORDS(11);
    static constexpr v15::Graph graph = [] {
        v15::Graph g = v12::V12::graph;
        g.validate = v15::validate_with<validation::v12::add_nodes_for_validation>;
        return g;
    }();
};

ZRC_DATA_LAB_V15_SHAPE_NAMES(11);

}  // namespace zrc::data_lab::v11
