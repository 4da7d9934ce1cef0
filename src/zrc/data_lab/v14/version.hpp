#pragma once
// Data lab v14: v15's rooms with the v13 package build and validation builder v14.
#include "zrc/data_lab/v15/version.hpp"

namespace zrc::data_lab::v14 {

using v15::embeddings_validation_config;

struct V14 : v15::Shape<V14> {
    ZRC_DATA_LAB_V15_SHAPE_RECORDS(14);
    static constexpr v15::Graph graph = [] {
        v15::Graph g = v15::V15::graph;
        g.archive = "data_lab/v13/zt_media_dav.tar.gz";
        g.validate = v15::validate_with<validation::v14::add_nodes_for_validation>;
        return g;
    }();
};

ZRC_DATA_LAB_V15_SHAPE_NAMES(14);

}  // namespace zrc::data_lab::v14
