#pragma once
// Data lab v14: v15's rooms with the v13 package build and validation builder v14.
#include "zrc/data_lab/v15/version.hpp"

namespace zrc::data_lab::v14 {

using v15::embeddings_validation_config;

struct V14 : v15::Shape<V14> {
    static constexpr std::string_view key = "v14";
    static constexpr shared::RecordNames names{"DataLabComputeV14", "CreateDataLabComputeV14"};
    using Compute = shared::ComputeOf<V14>;
    using Create = shared::CreateOf<shared::CreateFieldsV7, V14>;
    static constexpr v15::Graph graph = [] {
        v15::Graph g = v15::V15::graph;
        g.archive = "data_lab/v13/zt_media_dav.tar.gz";
        g.validate = v15::validate_with<validation::v14::add_nodes_for_validation>;
        return g;
    }();
};

using DataLabComputeV14 = V14::Compute;
using CreateDataLabComputeV14 = V14::Create;
using DatLabComputeCompilerV14 = shared::Compiler;
inline constexpr auto compile_compute = &V14::compile_compute;

}  // namespace zrc::data_lab::v14
