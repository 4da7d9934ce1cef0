#pragma once
// Audience Builder v5: v4's rooms validated by the version 10 builder, created with the feature of
// the validation's fixed duplicate rows under pandas.
#include "zrc/ab_media/v4/version.hpp"

namespace zrc::ab_media::v5 {

struct V5 {
    static constexpr std::string_view key = "v5";
    static constexpr shared::RecordNames names{"AbMediaComputeV5", "CreateAbMediaV5"};
    static constexpr shared::Creation creation = [] {
        shared::Creation c = v4::V4::creation;
        c.fixed_pandas_duplicates = true;
        return c;
    }();
    using Compute = shared::ComputeOf<V5>;
    using Create = shared::CreateOf<V5>;
    static constexpr auto compile = v4::V4::compile;
    static constexpr lab_rules_graph::Graph graph = [] {
        lab_rules_graph::Graph g = v4::V4::graph;
        g.validate = lab_rules_graph::validate_with<validation::v10::add_nodes_for_validation>;
        return g;
    }();
};

using AbMediaComputeV5 = V5::Compute;
using CreateAbMediaV5 = V5::Create;

}  // namespace zrc::ab_media::v5
