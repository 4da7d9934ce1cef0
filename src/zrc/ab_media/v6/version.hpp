#pragma once
// Audience Builder v6: v5's rooms validated by the version 11 builder.
#include "zrc/ab_media/v5/version.hpp"

namespace zrc::ab_media::v6 {

struct V6 {
    static constexpr std::string_view key = "v6";
    static constexpr shared::RecordNames names{"AbMediaComputeV6", "CreateAbMediaV6"};
    static constexpr shared::Creation creation = v5::V5::creation;
    using Compute = shared::ComputeOf<V6>;
    using Create = shared::CreateOf<V6>;
    static constexpr auto compile = v5::V5::compile;
    static constexpr lab_rules_graph::Graph graph = [] {
        lab_rules_graph::Graph g = v5::V5::graph;
        g.validate = lab_rules_graph::validate_with<validation::v11::add_nodes_for_validation>;
        return g;
    }();
};

using AbMediaComputeV6 = V6::Compute;
using CreateAbMediaV6 = V6::Create;

}  // namespace zrc::ab_media::v6
