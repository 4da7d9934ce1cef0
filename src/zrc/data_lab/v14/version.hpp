#pragma once
// Data lab v14: v15's rooms with the v13 package build and validation builder v14.
#include "zrc/data_lab/v15/version.hpp"

namespace zrc::data_lab::v14 {

using v15::Features;
using v15::embeddings_validation_config;

struct V14 {
    static constexpr std::string_view key = "v14";
    static constexpr v7::RecordNames names{"DataLabComputeV14", "CreateDataLabComputeV14"};
    using Compute = json::Named<v7::ComputeFields, V14, &v7::RecordNames::compute>;
    using Create = json::Named<v7::CreateFields, V14, &v7::RecordNames::create>;

    static constexpr v15::Graph graph = [] {
        v15::Graph g = v15::V15::graph;
        g.archive = "data_lab/v13/zt_media_dav.tar.gz";
        g.validate = v15::validate_with<validation::v14::add_nodes_for_validation>;
        return g;
    }();
};

using DataLabComputeV14 = V14::Compute;
using CreateDataLabComputeV14 = V14::Create;

inline v15::dr::DataRoom compile_compute(const DataLabComputeV14& compute, Features features,
                                         const feature::Requirements& provides) {
    return v15::compile(V14::graph, compute, std::move(features), provides);
}

}  // namespace zrc::data_lab::v14
