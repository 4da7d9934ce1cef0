#pragma once
// Data lab v7: v8's rooms with validation builder v8, which gives every dataset a validation environment
// of its own, named in the dataset's permissions.
#include "zrc/data_lab/v8/version.hpp"

namespace zrc::data_lab::v7 {

using v15::Features;

struct V7 {
    static constexpr std::string_view key = "v7";
    static constexpr v7::RecordNames names{"DataLabComputeV7", "CreateDataLabComputeV7"};
    using Compute = json::Named<v7::ComputeFields, V7, &v7::RecordNames::compute>;
    using Create = json::Named<v7::CreateFields, V7, &v7::RecordNames::create>;

    static constexpr v15::Graph graph = [] {
        v15::Graph g = v8::V8::graph;
        g.validate = v15::validate_with<validation::v8::add_nodes_for_validation>;
        g.validation_env_report_id = validation::v8::get_validation_env_report_id;
        return g;
    }();
};

using DataLabComputeV7 = V7::Compute;
using CreateDataLabComputeV7 = V7::Create;

inline v15::dr::DataRoom compile_compute(const DataLabComputeV7& compute, Features features,
                                         const feature::Requirements& provides) {
    return v15::compile(V7::graph, compute, std::move(features), provides);
}

}  // namespace zrc::data_lab::v7
