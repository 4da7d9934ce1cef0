#pragma once
// The compute graphs of Audience Builder v2 and v3: one package build and the same scripts; v3
// validates its tables in one shared environment where v2 gives each table its own.
#include "zrc/ab_media/shared/trigger.hpp"
#include "zrc/ab_media/v2/graph.hpp"

namespace zrc::ab_media::v2 {

inline constexpr Graph GRAPH_V2{
    .archive = "ab_media/v2/zt_media_dav.tar.gz",
    .scripts =
        {
            .ingest_embeddings = "ab_media/v0/scripts/ingest_embeddings.py",
            .compute_relevant_users = "ab_media/v2/scripts/compute_relevant_users.py",
            .compute_overlap = "ab_media/v2/scripts/compute_overlap.py",
            .compute_overlap_statistics = "ab_media/v0/scripts/compute_overlap_statistics.py",
            .get_data_attributes = "ab_media/v2/scripts/get_data_attributes.py",
            .prepare_user_data = "ab_media/v2/scripts/prepare_user_data.py",
            .score_users = "ab_media/v2/scripts/score_users.py",
            .score_users_for_model_evaluation = "ab_media/v2/scripts/score_users_for_model_evaluation.py",
            .estimate_audience_size_for_advertiser = "ab_media/v0/scripts/estimate_audience_size_for_advertiser.py",
            .estimate_audience_size_for_advertiser_lal =
                "ab_media/v0/scripts/estimate_audience_size_for_advertiser_lal.py",
            .estimate_audience_size_for_publisher = "ab_media/v0/scripts/estimate_audience_size_for_publisher.py",
            .estimate_audience_size_for_publisher_lal =
                "ab_media/v0/scripts/estimate_audience_size_for_publisher_lal.py",
            .get_lookalike_audience_statistics = "ab_media/v0/scripts/get_lookalike_audience_statistics_id.py",
            .get_audience_user_list_for_publisher = "ab_media/v1/scripts/get_audience_user_list_for_publisher.py",
            .get_audience_user_list_for_publisher_lal =
                "ab_media/v1/scripts/get_audience_user_list_for_publisher_lal.py",
            .get_audience_user_list_for_advertiser = "ab_media/v1/scripts/get_audience_user_list_for_advertiser.py",
            .get_audience_user_list_for_advertiser_lal =
                "ab_media/v1/scripts/get_audience_user_list_for_advertiser_lal.py",
            .create_audience_user_list = "ab_media/v2/scripts/create_audience_user_list.py",
            .create_audience_user_list_lal = "ab_media/v2/scripts/create_audience_user_list_lal.py",
            .run_create_audience_user_list = shared::RUN_CREATE_AUDIENCE_USER_LIST_SCRIPT,
            .compute_insights = "ab_media/v2/scripts/compute_insights.py",
            .get_audiences_for_advertiser = "ab_media/v0/scripts/get_audiences_for_advertiser.py",
            .get_audiences_for_publisher = "ab_media/v0/scripts/get_audiences_for_publisher.py",
            .retrieve_model_quality_report = "ab_media/v0/scripts/retrieve_model_quality_report.py",
        },
    .validation = Validation::per_table,
};

inline constexpr Graph GRAPH_V3 = [] {
    Graph g = GRAPH_V2;
    g.validation = Validation::shared;
    return g;
}();

}  // namespace zrc::ab_media::v2
