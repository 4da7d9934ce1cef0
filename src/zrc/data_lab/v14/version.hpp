#pragma once
// Data lab v14: validation builder v14.
#include "zrc/data_lab/v13/version.hpp"

namespace zrc::data_lab::v14 {

using v13::embeddings_validation_config;

struct V14 : shared::Shape<V14> {
    ZRC_DATA_LAB_RECORDS(14, v7);
    static constexpr graph::Graph graph = [] {
        graph::Graph g = v13::V13::graph;
        g.validate = validation::validate_with<validation::v14::add_nodes_for_validation>;
        return g;
    }();
};

ZRC_DATA_LAB_NAMES(14);

}  // namespace zrc::data_lab::v14
