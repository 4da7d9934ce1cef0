#pragma once
// Audience Builder v4: the node graph of v4/graph.hpp with the version 9 validation builder, the
// package build "ab_media/v4" and scripts that open their Spark session over the inputs they read.
// Its creation payload has 27 members (the 26 of v0 and "enableDropInvalidRows").
#include <string>
#include <string_view>
#include <vector>

#include "zrc/ab_media/shared/records.hpp"
#include "zrc/ab_media/shared/trigger.hpp"
#include "zrc/ab_media/v4/graph.hpp"
#include "zrc/media/compatibility.hpp"

namespace zrc::ab_media::data_room {
struct AbMediaDav;
}  // namespace zrc::ab_media::data_room

namespace zrc::ab_media::v4 {

struct V4 {
    static constexpr std::string_view key = "v4";
    static constexpr shared::RecordNames names{"AbMediaComputeV4", "CreateAbMediaV4"};
    using Compute = shared::ComputeOf<V4>;
    using Create = shared::CreateOf<shared::CreateFieldsDropInvalidRows, V4>;
    // Rooms of v5 on are created with the feature that says their validation drops duplicate rows
    // the way the pandas validation does.
    static constexpr bool fixed_pandas_duplicates = false;
    static constexpr Graph graph{
        .validate = validation::v9::add_nodes_for_validation,
        .archive = "ab_media/v4/zt_media_dav.tar.gz",
        .scripts =
            {
                .ingest_embeddings = "ab_media/v0/scripts/ingest_embeddings.py",
                .compute_relevant_users = "ab_media/v4/scripts/compute_relevant_users.py",
                .compute_overlap = "ab_media/v4/scripts/compute_overlap.py",
                .compute_overlap_statistics = "ab_media/v0/scripts/compute_overlap_statistics.py",
                .get_data_attributes = "ab_media/v4/scripts/get_data_attributes.py",
                .compute_insights = "ab_media/v4/scripts/compute_insights.py",
                .prepare_user_data = "ab_media/v4/scripts/prepare_user_data.py",
                .score_users = "ab_media/v4/scripts/score_users.py",
                .score_users_for_model_evaluation = "ab_media/v4/scripts/score_users_for_model_evaluation.py",
                .retrieve_model_quality_report = "ab_media/v0/scripts/retrieve_model_quality_report.py",
                .get_lookalike_audience_statistics = "ab_media/v0/scripts/get_lookalike_audience_statistics_id.py",
                .estimate_audience_size_for_advertiser = "ab_media/v0/scripts/estimate_audience_size_for_advertiser.py",
                .estimate_audience_size_for_advertiser_lal =
                    "ab_media/v0/scripts/estimate_audience_size_for_advertiser_lal.py",
                .estimate_audience_size_for_publisher = "ab_media/v0/scripts/estimate_audience_size_for_publisher.py",
                .estimate_audience_size_for_publisher_lal =
                    "ab_media/v0/scripts/estimate_audience_size_for_publisher_lal.py",
                .create_audience_user_list = "ab_media/v4/scripts/create_audience_user_list.py",
                .create_audience_user_list_lal = "ab_media/v4/scripts/create_audience_user_list_lal.py",
                .run_create_audience_user_list = shared::RUN_CREATE_AUDIENCE_USER_LIST_SCRIPT,
                .get_audience_user_list_for_publisher = "ab_media/v4/scripts/get_audience_user_list_for_publisher.py",
                .get_audience_user_list_for_publisher_lal =
                    "ab_media/v4/scripts/get_audience_user_list_for_publisher_lal.py",
                .get_audience_user_list_for_advertiser = "ab_media/v4/scripts/get_audience_user_list_for_advertiser.py",
                .get_audience_user_list_for_advertiser_lal =
                    "ab_media/v4/scripts/get_audience_user_list_for_advertiser_lal.py",
                .get_audiences_for_advertiser = "ab_media/v0/scripts/get_audiences_for_advertiser.py",
                .get_audiences_for_publisher = "ab_media/v0/scripts/get_audiences_for_publisher.py",
            },
    };
};

using AbMediaComputeV4 = V4::Compute;
using CreateAbMediaV4 = V4::Create;

// The room of a creation payload: its features, consumer requirements and v4 computation.
data_room::AbMediaDav create_wrapper(CreateAbMediaV4 create);
// The data room of a v4 computation. Throws error::CompileError.
media::Room compile(const AbMediaComputeV4& compute, const std::vector<std::string>& features,
                    const media::compatibility::ConsumerRequirements& consumes);

}  // namespace zrc::ab_media::v4
