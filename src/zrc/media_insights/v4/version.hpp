#pragma once
// Media insights v4: v3's rooms with their tables handed between the nodes as Parquet, in Spark sessions.
#include "zrc/media_insights/v3/version.hpp"

namespace zrc::media_insights::v5 {
struct V5;
}  // namespace zrc::media_insights::v5

namespace zrc::media_insights::v4 {

namespace fn = shared::feature_name;
using shared::When;

struct V4 {
    static constexpr std::string_view key = "v4";
    static constexpr shared::RecordNames names{"MediaInsightsComputeV4", "CreateMediaInsightsV4"};
    using Compute = shared::ComputeOf<shared::ComputeFieldsV2, V4>;
    using Create = shared::CreateOf<shared::CreateFieldsV3, V4>;
    using Next = v5::V5;

    // v3's graph with the new package and every script that reads or writes a table rewritten;
    // the views of the activated audiences, the overlap statistics and the model quality report
    // keep their scripts.
    static constexpr shared::Graph graph = [] {
        shared::Graph g = v3::V3::graph;
        g.archive = "media_insights/v4/zt_media_dav.tar.gz";
        g.scripts.ingest_demographics = "media_insights/v4/scripts/ingest_demographics.py";
        g.scripts.ingest_segments = "media_insights/v4/scripts/ingest_segments.py";
        g.scripts.ingest_embeddings = "media_insights/v4/scripts/ingest_embeddings.py";
        g.scripts.ingest_audiences = "media_insights/v4/scripts/ingest_audiences.py";
        g.scripts.ingest_matching = "media_insights/v4/scripts/ingest_matching.py";
        g.scripts.compute_relevant_users = "media_insights/v4/scripts/compute_relevant_users.py";
        g.scripts.overlap_basic = "media_insights/v4/scripts/overlap_basic.py";
        g.scripts.prepare_training_data = "media_insights/v4/scripts/prepare_training_data.py";
        g.scripts.score_users = "media_insights/v4/scripts/score_users.py";
        g.scripts.score_users_for_model_evaluation = "media_insights/v4/scripts/score_users_for_model_evaluation.py";
        g.scripts.persist_lookalike_audience_users = "media_insights/v4/scripts/persist_lookalike_audience_users.py";
        g.scripts.compute_insights = "media_insights/v4/scripts/compute_insights.py";
        g.scripts.compute_available_audiences = "media_insights/v4/scripts/compute_available_audiences.py";
        g.scripts.get_audience_user_list = "media_insights/v4/scripts/get_audience_user_list.py";
        g.scripts.get_audience_user_list_for_advertiser =
            "media_insights/v4/scripts/get_audience_user_list_for_advertiser.py";
        g.parquet = true;
        return g;
    }();
    static constexpr auto features =
        shared::insert_after(v3::V3::features, fn::EXCLUDE_SEED_AUDIENCE,
                             {{fn::BATCHED_XGB_TRAINING, When::always}, {fn::UPDATED_INSIGHTS_PRIVACY_POLICY, When::always}});
};

using MediaInsightsComputeV4 = V4::Compute;
using CreateMediaInsightsV4 = V4::Create;

}  // namespace zrc::media_insights::v4
