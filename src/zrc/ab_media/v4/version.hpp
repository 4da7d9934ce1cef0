#pragma once
// Audience Builder v4: rooms whose publisher's tables are validated by the rules of the data labs
// that publish them (lab_rules_graph/), with the version 9 validation builder, the package build
// "ab_media/v4" and scripts that open their Spark session over the inputs they read; the texts
// every version runs are v0's. Created as v3's rooms are.
#include "zrc/ab_media/lab_rules_graph/graph.hpp"
#include "zrc/ab_media/v3/version.hpp"

namespace zrc::ab_media::v4 {

struct V4 {
    static constexpr std::string_view key = "v4";
    static constexpr shared::RecordNames names{"AbMediaComputeV4", "CreateAbMediaV4"};
    static constexpr shared::Creation creation = v3::V3::creation;
    using Compute = shared::ComputeOf<V4>;
    using Create = shared::CreateOf<V4>;
    static constexpr auto compile = lab_rules_graph::compile;
    static constexpr lab_rules_graph::Graph graph = [] {
        const shared::Scripts s = v3::V3::graph.scripts.with(
            "v4", {"compute_relevant_users", "compute_overlap", "get_data_attributes", "compute_insights",
                   "prepare_user_data", "score_users", "score_users_for_model_evaluation", "create_audience_user_list",
                   "create_audience_user_list_lal", "get_audience_user_list_for_publisher",
                   "get_audience_user_list_for_publisher_lal", "get_audience_user_list_for_advertiser",
                   "get_audience_user_list_for_advertiser_lal"});
        return lab_rules_graph::Graph{
            .validate = lab_rules_graph::validate_with<validation::v9::add_nodes_for_validation>,
            .archive = "ab_media/v4/zt_media_dav.tar.gz",
            .scripts = s,
        };
    }();
};

using AbMediaComputeV4 = V4::Compute;
using CreateAbMediaV4 = V4::Create;

}  // namespace zrc::ab_media::v4
