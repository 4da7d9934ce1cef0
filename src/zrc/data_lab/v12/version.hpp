#pragma once
// Data lab v12: no Python environment of the data lab's own and no API package: the worker's
// python3 runs the v11 statistics script on the v11 package build; embeddings as data lab v6
// validates them.
#include "zrc/data_lab/v13/version.hpp"

namespace zrc::data_lab::v12 {

struct V12 : v15::Shape<V12> {
    static constexpr std::string_view key = "v12";
    static constexpr shared::RecordNames names{"DataLabComputeV12", "CreateDataLabComputeV12"};
    using Compute = shared::ComputeOf<V12>;
    using Create = shared::CreateOf<shared::CreateFieldsV7, V12>;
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
using DatLabComputeCompilerV12 = shared::Compiler;
inline constexpr auto compile_compute = &V12::compile_compute;

}  // namespace zrc::data_lab::v12
