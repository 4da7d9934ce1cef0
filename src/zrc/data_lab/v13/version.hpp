#pragma once
// Data lab v13: v14's rooms with validation builder v13.
#include "zrc/data_lab/v14/version.hpp"

namespace zrc::data_lab::v13 {

using v15::embeddings_validation_config;

struct V13 : v15::Shape<V13> {
    ZRC_DATA_LAB_V15_SHAPE_RECORDS(13);
    static constexpr v15::Graph graph = [] {
        v15::Graph g = v14::V14::graph;
        g.validate = v15::validate_with<validation::v13::add_nodes_for_validation>;
        return g;
    }();
};

ZRC_DATA_LAB_V15_SHAPE_NAMES(13);

}  // namespace zrc::data_lab::v13
