#pragma once
// Data lab v7: v8's rooms with validation builder v8, which gives every dataset a validation
// environment of its own, named in the dataset's permissions.
#include "zrc/data_lab/v8/version.hpp"

namespace zrc::data_lab::v7 {

struct V7 : v15::Shape<V7> {
    ZRC_DATA_LAB_V15_SHAPE_RECORDS(7);
    static constexpr v15::Graph graph = [] {
        v15::Graph g = v8::V8::graph;
        g.validate = v15::validate_with<validation::v8::add_nodes_for_validation>;
        g.validation_env_report_id = validation::v8::get_validation_env_report_id;
        return g;
    }();
};

ZRC_DATA_LAB_V15_SHAPE_NAMES(7);

}  // namespace zrc::data_lab::v7
