#pragma once
// Audience Builder v2: rooms whose Python computations run in an environment of the room's own,
// whose tables reach them only through their validation (env_graph/), each table validated in an
// environment of its own by the version 8 builder, with a package and nine scripts of their own;
// the creation payload adds "enableDropInvalidRows" to v1's.
#include "zrc/ab_media/env_graph/graph.hpp"
#include "zrc/ab_media/v1/version.hpp"

namespace zrc::ab_media::v2 {

struct V2 {
    static constexpr std::string_view key = "v2";
    static constexpr shared::RecordNames names{"AbMediaComputeV2", "CreateAbMediaV2"};
    static constexpr shared::Creation creation = [] {
        shared::Creation c = v1::V1::creation;
        c.validated_tables = true;
        return c;
    }();
    using Compute = shared::ComputeOf<V2>;
    using Create = shared::CreateOf<V2>;
    static constexpr auto compile = env_graph::compile;
    static constexpr env_graph::Graph graph = [] {
        // The texts v2 to v6 run, stored with v4's scripts.
        const shared::Scripts s = v1::V1::graph.scripts.with(
            "v4", {"compute_relevant_users", "compute_overlap", "get_data_attributes", "prepare_user_data",
                   "score_users", "score_users_for_model_evaluation", "create_audience_user_list",
                   "create_audience_user_list_lal", "compute_insights"});
        return env_graph::Graph{
            .archive = "ab_media/v2/zt_media_dav.tar.gz",
            .scripts = s,
            .validation = env_graph::validate_with<validation::v8::add_nodes_for_validation>,
        };
    }();
};

using AbMediaComputeV2 = V2::Compute;
using CreateAbMediaV2 = V2::Create;

}  // namespace zrc::ab_media::v2
