#pragma once
// Audience Builder v2: rooms whose Python computations run in an environment of the room's own,
// whose tables reach them only through their validation (env_graph/), each table validated in an
// environment of its own by the version 8 builder, with a package and seven scripts of their own;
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
    // v1's scripts but for the new ones; the embeddings alone are still ingested.
    static constexpr env_graph::Graph graph = [] {
        const ingest_graph::Scripts& v1 = v1::V1::graph.scripts;
        return env_graph::Graph{
            .archive = "ab_media/v2/zt_media_dav.tar.gz",
            .scripts =
                {
                    .ingest_embeddings = v1.ingest_embeddings,
                    .compute_relevant_users = "ab_media/v2/scripts/compute_relevant_users.py",
                    .compute_overlap = "ab_media/v2/scripts/compute_overlap.py",
                    .compute_overlap_statistics = v1.compute_overlap_statistics,
                    .get_data_attributes = "ab_media/v2/scripts/get_data_attributes.py",
                    .prepare_user_data = "ab_media/v2/scripts/prepare_user_data.py",
                    .score_users = "ab_media/v2/scripts/score_users.py",
                    .score_users_for_model_evaluation = "ab_media/v2/scripts/score_users_for_model_evaluation.py",
                    .estimate_audience_size_for_advertiser = v1.estimate_audience_size_for_advertiser,
                    .estimate_audience_size_for_advertiser_lal = v1.estimate_audience_size_for_advertiser_lal,
                    .estimate_audience_size_for_publisher = v1.estimate_audience_size_for_publisher,
                    .estimate_audience_size_for_publisher_lal = v1.estimate_audience_size_for_publisher_lal,
                    .get_lookalike_audience_statistics = v1.get_lookalike_audience_statistics,
                    .get_audience_user_list_for_publisher = v1.get_audience_user_list_for_publisher,
                    .get_audience_user_list_for_publisher_lal = v1.get_audience_user_list_for_publisher_lal,
                    .get_audience_user_list_for_advertiser = v1.get_audience_user_list_for_advertiser,
                    .get_audience_user_list_for_advertiser_lal = v1.get_audience_user_list_for_advertiser_lal,
                    .create_audience_user_list = "ab_media/v2/scripts/create_audience_user_list.py",
                    .create_audience_user_list_lal = "ab_media/v2/scripts/create_audience_user_list_lal.py",
                    .run_create_audience_user_list = v1.run_create_audience_user_list,
                    .compute_insights = "ab_media/v2/scripts/compute_insights.py",
                    .get_audiences_for_advertiser = v1.get_audiences_for_advertiser,
                    .get_audiences_for_publisher = v1.get_audiences_for_publisher,
                    .retrieve_model_quality_report = v1.retrieve_model_quality_report,
                },
            .validation = env_graph::validate_with<validation::v8::add_nodes_for_validation>,
        };
    }();
};

using AbMediaComputeV2 = V2::Compute;
using CreateAbMediaV2 = V2::Create;

}  // namespace zrc::ab_media::v2
