#include "zrc/media_insights/v5/version.hpp"

#include "zrc/media_insights/shared/create.hpp"
#include "zrc/media_insights/shared/features.hpp"

namespace zrc::media_insights::v5 {

namespace {

namespace fn = shared::feature_name;
using shared::When;

// The feature names of a new room, in this order.
constexpr shared::FeatureRule FEATURES[] = {
    {fn::LOOKALIKE, When::lookalike},
    {fn::INSIGHTS, When::insights},
    {fn::RETARGETING, When::retargeting},
    {fn::HIDE_ABSOLUTE_VALUES, When::hide_absolute_values},
    {fn::RATE_LIMITING, When::rate_limiting},
    {fn::MODEL_EVALUATION, When::model_evaluation},
    {fn::DEBUG_MODE, When::debug},
    {fn::DATA_PARTNER, When::data_partner},
    {fn::TIMER_REPORT, When::always},
    {fn::NOISY_OUTPUTS, When::always},
    {fn::EXCLUDE_SEED_AUDIENCE, When::always},
    {fn::BATCHED_XGB_TRAINING, When::always},
    {fn::UPDATED_INSIGHTS_PRIVACY_POLICY, When::always},
    {fn::ADVERTISER_AUDIENCE_DOWNLOAD, When::audience_download},
    {fn::EXCLUSION_TARGETING, When::exclusion_targeting},
    {fn::EXTENDED_LAL_QUALITY_STATS, When::always},
    {fn::FIXED_SEED_AUDIENCE_SIZE_FILTER_BUG, When::always},
};

}  // namespace

data_room::MediaInsightsDavInner V5::create(Create&& payload) { return shared::create<V5>(std::move(payload), FEATURES); }

shared::DataRoom V5::compile(const Compute& compute, const shared::Features& features,
                             const shared::ConsumerRequirements&) {
    return shared::compile(shared::view(compute), features, graph);
}

}  // namespace zrc::media_insights::v5
