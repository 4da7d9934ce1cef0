#pragma once
// Audience Builder v3: v2's rooms with the tables validated in one environment for all of them
// (the version 9 builder), created with the feature of the validation's fixed duplicate rows.
#include "zrc/ab_media/v2/version.hpp"

namespace zrc::ab_media::v3 {

struct V3 {
    static constexpr std::string_view key = "v3";
    static constexpr shared::RecordNames names{"AbMediaComputeV3", "CreateAbMediaV3"};
    static constexpr shared::Creation creation = [] {
        shared::Creation c = v2::V2::creation;
        c.fixed_drop_duplicates = true;
        return c;
    }();
    using Compute = shared::ComputeOf<V3>;
    using Create = shared::CreateOf<V3>;
    static constexpr auto compile = v2::V2::compile;
    static constexpr env_graph::Graph graph = [] {
        env_graph::Graph g = v2::V2::graph;
        g.validation = env_graph::validate_with<validation::v9::add_nodes_for_validation>;
        return g;
    }();
};

using AbMediaComputeV3 = V3::Compute;
using CreateAbMediaV3 = V3::Create;

}  // namespace zrc::ab_media::v3
