#pragma once
// Data lab v11: v12's rooms with validation builder v12.
#include "zrc/data_lab/v12/version.hpp"

namespace zrc::data_lab::v11 {

using v15::Features;

struct V11 {
    static constexpr std::string_view key = "v11";
    static constexpr v7::RecordNames names{"DataLabComputeV11", "CreateDataLabComputeV11"};
    using Compute = json::Named<v7::ComputeFields, V11, &v7::RecordNames::compute>;
    using Create = json::Named<v7::CreateFields, V11, &v7::RecordNames::create>;

    static constexpr v15::Graph graph = [] {
        v15::Graph g = v12::V12::graph;
        g.validate = v15::validate_with<validation::v12::add_nodes_for_validation>;
        return g;
    }();
};

using DataLabComputeV11 = V11::Compute;
using CreateDataLabComputeV11 = V11::Create;

inline v15::dr::DataRoom compile_compute(const DataLabComputeV11& compute, Features features,
                                         const feature::Requirements& provides) {
    return v15::compile(V11::graph, compute, std::move(features), provides);
}

}  // namespace zrc::data_lab::v11
