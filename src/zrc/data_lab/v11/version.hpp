#pragma once
// Data lab v11: v12's rooms with validation builder v12.
#include "zrc/data_lab/v12/version.hpp"

namespace zrc::data_lab::v11 {

struct V11 : v15::Shape<V11> {
    static constexpr std::string_view key = "v11";
    static constexpr shared::RecordNames names{"DataLabComputeV11", "CreateDataLabComputeV11"};
    using Compute = shared::ComputeOf<V11>;
    using Create = shared::CreateOf<shared::CreateFieldsV7, V11>;
    static constexpr v15::Graph graph = [] {
        v15::Graph g = v12::V12::graph;
        g.validate = v15::validate_with<validation::v12::add_nodes_for_validation>;
        return g;
    }();
};

using DataLabComputeV11 = V11::Compute;
using CreateDataLabComputeV11 = V11::Create;
using DatLabComputeCompilerV11 = shared::Compiler;
inline constexpr auto compile_compute = &V11::compile_compute;

}  // namespace zrc::data_lab::v11
