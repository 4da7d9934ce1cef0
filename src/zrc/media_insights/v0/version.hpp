#pragma once
// Media insights v0: the first computation, four roles; its worker configuration does not know hidden absolute values.
#include "zrc/media_insights/shared/version.hpp"

namespace zrc::media_insights::v1 {
struct V1;
}  // namespace zrc::media_insights::v1

namespace zrc::media_insights::v0 {

namespace fn = shared::feature_name;
using shared::When;

struct V0 {
    static constexpr std::string_view key = "v0";
    static constexpr shared::RecordNames names{"MediaInsightsComputeV0", "CreateMediaInsightsV0"};
    using Compute = shared::ComputeOf<shared::ComputeFieldsV0, V0>;
    using Create = shared::CreateOf<shared::CreateFieldsV0, V0>;
    using Next = v1::V1;

    static constexpr shared::Graph graph{
        .archive = "media_insights/v0/zt_media_dav.tar.gz",
        .scripts = {
            .ingest_demographics = "media_insights/v0/scripts/ingest_demographics.py",
            .ingest_segments = "media_insights/v0/scripts/ingest_segments.py",
            .ingest_embeddings = "media_insights/v0/scripts/ingest_embeddings.py",
            .ingest_audiences = "media_insights/v0/scripts/ingest_audiences.py",
            .ingest_matching = "media_insights/v0/scripts/ingest_matching.py",
            .compute_relevant_users = "media_insights/v0/scripts/compute_relevant_users.py",
            .overlap_basic = "media_insights/v0/scripts/overlap_basic.py",
            .compute_overlap_statistics = "media_insights/v0/scripts/compute_overlap_statistics.py",
            .prepare_training_data = "media_insights/v0/scripts/prepare_training_data.py",
            .score_users = "media_insights/v0/scripts/score_users.py",
            .persist_lookalike_audience_users = "media_insights/v0/scripts/persist_lookalike_audience_users.py",
            .compute_insights = "media_insights/v0/scripts/compute_insights.py",
            .get_audiences_for_advertiser = "media_insights/v0/scripts/get_audiences_for_advertiser.py",
            .get_audiences_for_publisher = "media_insights/v0/scripts/get_audiences_for_publisher.py",
            .compute_available_audiences = "media_insights/v0/scripts/compute_available_audiences.py",
            .get_audience_user_list = "media_insights/v0/scripts/get_audience_user_list.py",
            .get_audience_user_list_for_advertiser = {},
            .retrieve_model_quality_report = "media_insights/v0/scripts/retrieve_model_quality_report.py",
        },
        .config_hides_absolute_values = false,
        .data_partners = false,
    };

    static constexpr shared::FeatureRules<8> features{{
        {fn::LOOKALIKE, When::lookalike},
        {fn::INSIGHTS, When::insights},
        {fn::RETARGETING, When::retargeting},
        {fn::RATE_LIMITING, When::rate_limiting},
        {fn::MODEL_EVALUATION, When::model_evaluation},
        {fn::DEBUG_MODE, When::debug},
        {fn::TIMER_REPORT, When::always},
        {fn::NOISY_OUTPUTS, When::always},
    }};
};

using MediaInsightsComputeV0 = V0::Compute;
using CreateMediaInsightsV0 = V0::Create;

}  // namespace zrc::media_insights::v0
