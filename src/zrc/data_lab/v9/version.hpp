#pragma once
// Data lab v9: v10's rooms with validation builder v10.
#include "zrc/data_lab/v10/version.hpp"

namespace zrc::data_lab::v9 {

struct V9 : v15::Shape<V9> {
    static constexpr std::string_view key = "v9";
    static constexpr shared::RecordNames names{"DataLabComputeV9", "CreateDataLabComputeV9"};
    using Compute = shared::ComputeOf<V9>;
    using Create = shared::CreateOf<shared::CreateFieldsV7, V9>;
    static constexpr v15::Graph graph = [] {
        v15::Graph g = v10::V10::graph;
        g.validate = v15::validate_with<validation::v10::add_nodes_for_validation>;
        return g;
    }();
};

using DataLabComputeV9 = V9::Compute;
using CreateDataLabComputeV9 = V9::Create;
using DatLabComputeCompilerV9 = shared::Compiler;
inline constexpr auto compile_compute = &V9::compile_compute;

}  // namespace zrc::data_lab::v9
