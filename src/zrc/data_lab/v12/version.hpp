#pragma once
// Data lab v12: no Python environment of the data lab's own and no API package: the worker's
// python3 runs the v11 statistics script on the v11 package build; embeddings as data lab v6
// validates them.
#include "zrc/data_lab/v13/version.hpp"

namespace zrc::data_lab::v12 {

struct V12 : v15::Shape<V12> {
    ZRC_DATA_LAB_V15_SHAPE_RECORDS(12);
    static constexpr v15::Graph graph = [] {
        v15::Graph g = v13::V13::graph;
        g.archive = "data_lab/v11/zt_media_dav.tar.gz";
        g.api_archive = {};
        g.script = "data_lab/v11/scripts/publisher_data_statistics.py";
        g.environment_requirements = {};
        g.embeddings_config = v6::embeddings_validation_config;
        return g;
    }();
};

ZRC_DATA_LAB_V15_SHAPE_NAMES(12);

}  // namespace zrc::data_lab::v12
