#pragma once
// What every data lab version descriptor (vN/version.hpp) is written with: its operations, its
// records and the contract names of its namespace, spelled from its number, and its validation
// builder (validation::validate_with<validation::vN::add_nodes_for_validation>, every dataset its
// own table and data node, validated into Parquet where the builder can write it). A descriptor
// derives from its shape's Shape<V> (v0_shape/pipeline.hpp for v0 to v6, v7_shape/graph.hpp from
// v7 on) and holds the shape's value (`graph`: a v0_shape::Pipeline or a v7_shape::Graph), and
// the rule tables of what creation writes into a new lab (shared/create.hpp).
#include <optional>
#include <utility>

#include "zrc/data_lab/shared/compiler.hpp"
#include "zrc/data_lab/shared/create.hpp"
#include "zrc/data_lab/shared/records.hpp"
#include "zrc/feature/requirement.hpp"
#include "zrc/format_types/format_types.hpp"
#include "zrc/validation/builders.hpp"
#include "zrc/versioned/chain.hpp"

namespace zrc::data_lab::shared {

// The operations that the front end calls on the descriptor V of a version whose rooms COMPILE
// compiles (the compile of V's shape, given V::graph); each shape's Shape<V> is this with its
// compile.
template <class V, auto Compile>
struct Operations {
    // The features and provided flags of a new lab of V created with the switches S.
    static Offer offer(const CreateSwitches& s, format_types::v0::FormatType format,
                       std::optional<format_types::v0::HashingAlgorithm> hashing) {
        return offer_of(V::features, V::optional_datasets, V::required, s, format, hashing);
    }

    static Room compile_compute(const ComputeOf<V>& compute, FeatureSet features, const feature::Requirements& provides) {
        return Compile(compute, std::move(features), provides, V::graph);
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
