#pragma once
// Data lab v8: v9's rooms with validation builder v9.
#include "zrc/data_lab/v9/version.hpp"

namespace zrc::data_lab::v8 {

using v15::Features;

struct V8 {
    static constexpr std::string_view key = "v8";
    static constexpr v7::RecordNames names{"DataLabComputeV8", "CreateDataLabComputeV8"};
    using Compute = json::Named<v7::ComputeFields, V8, &v7::RecordNames::compute>;
    using Create = json::Named<v7::CreateFields, V8, &v7::RecordNames::create>;

    static constexpr v15::Graph graph = [] {
        v15::Graph g = v9::V9::graph;
        g.validate = v15::validate_with<validation::v9::add_nodes_for_validation>;
        return g;
    }();
};

using DataLabComputeV8 = V8::Compute;
using CreateDataLabComputeV8 = V8::Create;

inline v15::dr::DataRoom compile_compute(const DataLabComputeV8& compute, Features features,
                                         const feature::Requirements& provides) {
    return v15::compile(V8::graph, compute, std::move(features), provides);
}

}  // namespace zrc::data_lab::v8
