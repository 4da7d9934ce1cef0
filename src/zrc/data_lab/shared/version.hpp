#pragma once
// What every data lab version descriptor (vN/version.hpp) is written with: its operations, its
// records and the contract names of its namespace, spelled from its number, and its validation
// builder (validation::validate_with<validation::vN::add_nodes_for_validation>, every dataset its
// own table and data node, validated into Parquet where the builder can write it). A descriptor's `graph` says how its rooms compile: a
// pipeline::Pipeline (v0 to v6, pipeline/pipeline.hpp) or a graph::Graph (v7 on, graph/graph.hpp),
// each compiled by the `compile` of its shape.
#include <utility>

#include "zrc/data_lab/shared/compiler.hpp"
#include "zrc/data_lab/shared/records.hpp"
#include "zrc/validation/builders.hpp"

namespace zrc::data_lab::shared {

// The operations of the version whose descriptor V derives from Shape<V>.
template <class V>
struct Shape {
    static Room compile_compute(const ComputeOf<V>& compute, FeatureSet features, const feature::Requirements& provides) {
        return compile(compute, std::move(features), provides, V::graph);
    }
};

}  // namespace zrc::data_lab::shared

// In the descriptor VN of version N, whose creation record has the members MEMBERS
// (shared::CreateMembers): its key, its record names and its records.
#define ZRC_DATA_LAB_RECORDS(N, MEMBERS)                                                              \
    static constexpr std::string_view key = "v" #N;                                                  \
    static constexpr ::zrc::data_lab::shared::RecordNames names{"DataLabComputeV" #N,                \
                                                                "CreateDataLabComputeV" #N};         \
    static constexpr auto create_members = ::zrc::data_lab::shared::CreateMembers::MEMBERS;          \
    using Compute = ::zrc::data_lab::shared::ComputeOf<V##N>;                                        \
    using Create = ::zrc::data_lab::shared::CreateOf<V##N>

// After the descriptor VN, in its version's namespace: the contract names of its records, compile
// state and compiler.
#define ZRC_DATA_LAB_NAMES(N)                                            \
    using DataLabComputeV##N = V##N::Compute;                            \
    using CreateDataLabComputeV##N = V##N::Create;                       \
    using DatLabComputeCompilerV##N = ::zrc::data_lab::shared::Compiler; \
    inline constexpr auto compile_compute = &V##N::compile_compute
