#pragma once
// Data lab v12: no Python environment of the data lab's own and no API package: the worker's python3 runs
// the v11 statistics script on the v11 package build; embeddings as data lab v6 validates them.
#include "zrc/data_lab/v13/version.hpp"

namespace zrc::data_lab::v12 {

using v15::Features;

struct V12 {
    static constexpr std::string_view key = "v12";
    static constexpr v7::RecordNames names{"DataLabComputeV12", "CreateDataLabComputeV12"};
    using Compute = json::Named<v7::ComputeFields, V12, &v7::RecordNames::compute>;
    using Create = json::Named<v7::CreateFields, V12, &v7::RecordNames::create>;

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

using DataLabComputeV12 = V12::Compute;
using CreateDataLabComputeV12 = V12::Create;

inline v15::dr::DataRoom compile_compute(const DataLabComputeV12& compute, Features features,
                                         const feature::Requirements& provides) {
    return v15::compile(V12::graph, compute, std::move(features), provides);
}

}  // namespace zrc::data_lab::v12
