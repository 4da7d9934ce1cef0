#pragma once
// Data lab v13: v14's rooms with validation builder v13.
#include "zrc/data_lab/v14/version.hpp"

namespace zrc::data_lab::v13 {

using v15::Features;
using v15::embeddings_validation_config;

struct V13 {
    static constexpr std::string_view key = "v13";
    static constexpr v7::RecordNames names{"DataLabComputeV13", "CreateDataLabComputeV13"};
    using Compute = json::Named<v7::ComputeFields, V13, &v7::RecordNames::compute>;
    using Create = json::Named<v7::CreateFields, V13, &v7::RecordNames::create>;

    static constexpr v15::Graph graph = [] {
        v15::Graph g = v14::V14::graph;
        g.validate = v15::validate_with<validation::v13::add_nodes_for_validation>;
        return g;
    }();
};

using DataLabComputeV13 = V13::Compute;
using CreateDataLabComputeV13 = V13::Create;

inline v15::dr::DataRoom compile_compute(const DataLabComputeV13& compute, Features features,
                                         const feature::Requirements& provides) {
    return v15::compile(V13::graph, compute, std::move(features), provides);
}

}  // namespace zrc::data_lab::v13
