#pragma once
// Data lab v8: validation builder v9, whose environment all datasets of a room share.
#include "zrc/data_lab/v7/version.hpp"

namespace zrc::data_lab::v8 {

struct V8 : shared::Shape<V8> {
    ZRC_DATA_LAB_RECORDS(8, v7);
    static constexpr graph::Graph graph = [] {
        graph::Graph g = v7::V7::graph;
        g.validate = validation::validate_with<validation::v9::add_nodes_for_validation>;
        g.validation_env_report_id = graph::shared_validation_env_report_id;
        return g;
    }();
};

ZRC_DATA_LAB_NAMES(8);

}  // namespace zrc::data_lab::v8
