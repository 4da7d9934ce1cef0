#pragma once
// Data lab v8: v9's rooms with validation builder v9.
#include "zrc/data_lab/v9/version.hpp"

namespace zrc::data_lab::v8 {

struct V8 : v15::Shape<V8> {
    static constexpr std::string_view key = "v8";
    static constexpr shared::RecordNames names{"DataLabComputeV8", "CreateDataLabComputeV8"};
    using Compute = shared::ComputeOf<V8>;
    using Create = shared::CreateOf<shared::CreateFieldsV7, V8>;
    static constexpr v15::Graph graph = [] {
        v15::Graph g = v9::V9::graph;
        g.validate = v15::validate_with<validation::v9::add_nodes_for_validation>;
        return g;
    }();
};

using DataLabComputeV8 = V8::Compute;
using CreateDataLabComputeV8 = V8::Create;
using DatLabComputeCompilerV8 = shared::Compiler;
inline constexpr auto compile_compute = &V8::compile_compute;

}  // namespace zrc::data_lab::v8
