#pragma once
// Audience Builder v0: the first computation. Its rooms ingest every table with a script of its
// own (ingest_graph/), the advertiser's audiences validated by the version 7 builder; its creation
// payload has 26 members.
#include <string_view>

#include "zrc/ab_media/ingest_graph/graph.hpp"
#include "zrc/ab_media/shared/records.hpp"

namespace zrc::ab_media::v0 {

struct V0 {
    static constexpr std::string_view key = "v0";
    static constexpr shared::RecordNames names{"AbMediaComputeV0", "CreateAbMediaV0"};
    static constexpr shared::Creation creation{};
    using Compute = shared::ComputeOf<V0>;
    using Create = shared::CreateOf<V0>;
    static constexpr auto compile = ingest_graph::compile;
    static constexpr ingest_graph::Graph graph = {
        .validate = validation::v7::add_nodes_for_validation,
        .archive = "ab_media/v0/zt_media_dav.tar.gz",
        .scripts =
            {
                .ingest_demographics = "ab_media/v0/scripts/ingest_demographics.py",
                .ingest_segments = "ab_media/v0/scripts/ingest_segments.py",
                .ingest_embeddings = "ab_media/v0/scripts/ingest_embeddings.py",
                .ingest_audiences = "ab_media/v0/scripts/ingest_audiences.py",
                .ingest_matching = "ab_media/v0/scripts/ingest_matching.py",
                .compute_relevant_users = "ab_media/v0/scripts/compute_relevant_users.py",
                .compute_overlap = "ab_media/v0/scripts/compute_overlap.py",
                .compute_overlap_statistics = "ab_media/v0/scripts/compute_overlap_statistics.py",
                .get_data_attributes = "ab_media/v0/scripts/get_data_attributes.py",
                .prepare_user_data = "ab_media/v0/scripts/prepare_user_data.py",
                .score_users = "ab_media/v0/scripts/score_users.py",
                .compute_insights = "ab_media/v0/scripts/compute_insights.py",
                .get_audiences_for_advertiser = "ab_media/v0/scripts/get_audiences_for_advertiser.py",
                .get_audiences_for_publisher = "ab_media/v0/scripts/get_audiences_for_publisher.py",
                .estimate_audience_size_for_advertiser = "ab_media/v0/scripts/estimate_audience_size_for_advertiser.py",
                .estimate_audience_size_for_advertiser_lal =
                    "ab_media/v0/scripts/estimate_audience_size_for_advertiser_lal.py",
                .estimate_audience_size_for_publisher = "ab_media/v0/scripts/estimate_audience_size_for_publisher.py",
                .estimate_audience_size_for_publisher_lal =
                    "ab_media/v0/scripts/estimate_audience_size_for_publisher_lal.py",
                .get_lookalike_audience_statistics = "ab_media/v0/scripts/get_lookalike_audience_statistics_id.py",
                .create_audience_user_list = "ab_media/v0/scripts/create_audience_user_list.py",
                .create_audience_user_list_lal = "ab_media/v0/scripts/create_audience_user_list_lal.py",
                // Both triggers, in every version. Running one has the user list it mounts
                // computed; it hands none of it on, since the roles that may run it are not all
                // roles that may read the list.
                .run_create_audience_user_list = "ab_media/v0/scripts/run_create_audience_user_list.py",
                .score_users_for_model_evaluation = "ab_media/v0/scripts/score_users_for_model_evaluation.py",
                .retrieve_model_quality_report = "ab_media/v0/scripts/retrieve_model_quality_report.py",
                .get_audience_user_list_for_publisher = "ab_media/v0/scripts/get_audience_user_list_for_publisher.py",
                .get_audience_user_list_for_publisher_lal =
                    "ab_media/v0/scripts/get_audience_user_list_for_publisher_lal.py",
                .get_audience_user_list_for_advertiser = "ab_media/v0/scripts/get_audience_user_list_for_advertiser.py",
                .get_audience_user_list_for_advertiser_lal =
                    "ab_media/v0/scripts/get_audience_user_list_for_advertiser_lal.py",
            },
    };
};

using AbMediaComputeV0 = V0::Compute;
using CreateAbMediaV0 = V0::Create;

}  // namespace zrc::ab_media::v0
