#pragma once
// Data lab v13: v14's rooms with validation builder v13.
#include "zrc/data_lab/v14/version.hpp"

namespace zrc::data_lab::v13 {

using v15::embeddings_validation_config;

struct V13 : v15::Shape<V13> {
    static constexpr std::string_view key = "v13";
    static constexpr shared::RecordNames names{"DataLabComputeV13", "CreateDataLabComputeV13"};
    using Compute = shared::ComputeOf<V13>;
    using Create = shared::CreateOf<shared::CreateFieldsV7, V13>;
    static constexpr v15::Graph graph = [] {
        v15::Graph g = v14::V14::graph;
        g.validate = v15::validate_with<validation::v13::add_nodes_for_validation>;
        return g;
    }();
};

using DataLabComputeV13 = V13::Compute;
using CreateDataLabComputeV13 = V13::Create;
using DatLabComputeCompilerV13 = shared::Compiler;
inline constexpr auto compile_compute = &V13::compile_compute;

}  // namespace zrc::data_lab::v13
