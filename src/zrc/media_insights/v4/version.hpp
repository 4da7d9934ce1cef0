#pragma once
// Media insights v4: v3's rooms with their tables handed between the nodes as Parquet, in Spark sessions.
#include "zrc/media_insights/v3/version.hpp"

namespace zrc::media_insights::v4 {

namespace fn = shared::feature_name;
using shared::When;

struct V4 : v0_shape::Shape<V4> {
    static constexpr std::string_view key = "v4";
    static constexpr shared::RecordNames names{"MediaInsightsComputeV4", "CreateMediaInsightsV4"};
    using Compute = shared::ComputeOf<shared::ComputeMembers::v2, V4>;
    using Create = shared::CreateOf<shared::CreateMembers::v3, V4>;

    // v3's graph with the new package and every script that reads or writes a table rewritten;
    // the views of the activated audiences, the overlap statistics and the model quality report
    // keep their scripts.
    static constexpr v0_shape::Graph graph = [] {
        v0_shape::Graph g = v3::V3::graph;
        g.archive = "media_insights/v4/zt_media_dav.tar.gz";
        g.scripts = g.scripts.with("v4",
                                   {"ingest_demographics", "ingest_segments", "ingest_embeddings",
                                    "ingest_audiences", "ingest_matching", "compute_relevant_users",
                                    "overlap_basic", "prepare_training_data", "score_users",
                                    "score_users_for_model_evaluation", "persist_lookalike_audience_users",
                                    "compute_insights", "compute_available_audiences", "get_audience_user_list",
                                    "get_audience_user_list_for_advertiser"});
        g.validate = media::validate_table<validation::v6::add_nodes_for_validation>;
        g.parquet = true;
        return g;
    }();
    static constexpr auto features =
        media::insert_after(v3::V3::features, fn::EXCLUDE_SEED_AUDIENCE,
                             {{fn::BATCHED_XGB_TRAINING, When::always}, {fn::UPDATED_INSIGHTS_PRIVACY_POLICY, When::always}});
};

using MediaInsightsComputeV4 = V4::Compute;
using CreateMediaInsightsV4 = V4::Create;

}  // namespace zrc::media_insights::v4

// v4 comes after v3 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::media_insights::v3::V3> : std::type_identity<zrc::media_insights::v4::V4> {};
