#pragma once
// Data lab v15: the v15 package build, validation builder v15; the newest version.
#include "zrc/data_lab/v14/version.hpp"

namespace zrc::data_lab::v15 {

using v13::embeddings_validation_config;

struct V15 : shared::Shape<V15> {
    ZRC_DATA_LAB_RECORDS(15, v7);
    static constexpr graph::Graph graph = [] {
        graph::Graph g = v14::V14::graph;
        g.archive = "data_lab/v15/zt_media_dav.tar.gz";
        g.validate = validation::validate_with<validation::v15::add_nodes_for_validation>;
        return g;
    }();
};

ZRC_DATA_LAB_NAMES(15);

}  // namespace zrc::data_lab::v15
