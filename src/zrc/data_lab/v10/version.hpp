#pragma once
// Data lab v10: v11's rooms with the v7 package build and statistics script and validation builder v11.
#include "zrc/data_lab/v11/version.hpp"

namespace zrc::data_lab::v10 {

using v15::Features;

struct V10 {
    static constexpr std::string_view key = "v10";
    static constexpr v7::RecordNames names{"DataLabComputeV10", "CreateDataLabComputeV10"};
    using Compute = json::Named<v7::ComputeFields, V10, &v7::RecordNames::compute>;
    using Create = json::Named<v7::CreateFields, V10, &v7::RecordNames::create>;

    static constexpr v15::Graph graph = [] {
        v15::Graph g = v11::V11::graph;
        g.archive = "data_lab/v7/zt_media_dav.tar.gz";
        g.script = "data_lab/v7/scripts/publisher_data_statistics.py";
        g.validate = v15::validate_with<validation::v11::add_nodes_for_validation>;
        return g;
    }();
};

using DataLabComputeV10 = V10::Compute;
using CreateDataLabComputeV10 = V10::Create;

inline v15::dr::DataRoom compile_compute(const DataLabComputeV10& compute, Features features,
                                         const feature::Requirements& provides) {
    return v15::compile(V10::graph, compute, std::move(features), provides);
}

}  // namespace zrc::data_lab::v10
