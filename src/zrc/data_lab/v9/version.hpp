#pragma once
// Data lab v9: v10's rooms with validation builder v10.
#include "zrc/data_lab/v10/version.hpp"

namespace zrc::data_lab::v9 {

using v15::Features;

struct V9 {
    static constexpr std::string_view key = "v9";
    static constexpr v7::RecordNames names{"DataLabComputeV9", "CreateDataLabComputeV9"};
    using Compute = json::Named<v7::ComputeFields, V9, &v7::RecordNames::compute>;
    using Create = json::Named<v7::CreateFields, V9, &v7::RecordNames::create>;

    static constexpr v15::Graph graph = [] {
        v15::Graph g = v10::V10::graph;
        g.validate = v15::validate_with<validation::v10::add_nodes_for_validation>;
        return g;
    }();
};

using DataLabComputeV9 = V9::Compute;
using CreateDataLabComputeV9 = V9::Create;

inline v15::dr::DataRoom compile_compute(const DataLabComputeV9& compute, Features features,
                                         const feature::Requirements& provides) {
    return v15::compile(V9::graph, compute, std::move(features), provides);
}

}  // namespace zrc::data_lab::v9
