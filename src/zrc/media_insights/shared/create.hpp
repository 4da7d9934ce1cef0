#pragma once
// Room creation, shared by the versions: the payload's switches become the room's feature names,
// its analyses and matching ids its consumer requirements, the rest its computation record.
// Included by the versions' version.cpp only.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zrc/media/create.hpp"
#include "zrc/media_insights/data_room/data_room.hpp"
#include "zrc/media_insights/shared/records.hpp"
#include "zrc/media_insights/shared/version.hpp"

namespace zrc::media_insights::shared {

inline bool holds(const CreateFields& p, When when) {
    switch (when) {
        case When::always: return true;
        case When::lookalike: return p.enableLookalike;
        case When::insights: return p.enableInsights;
        case When::retargeting: return p.enableRetargeting;
        case When::hide_absolute_values: return p.hideAbsoluteValuesFromInsights;
        case When::rate_limiting: return p.enableRateLimitingOnPublishDataset.value_or(true);
        case When::model_evaluation: return p.modelEvaluation.has_value();
        case When::debug: return p.enableDebugMode;
        case When::data_partner: return p.enableDataPartner;
        case When::audience_download: return p.enableAdvertiserAudienceDownload.value_or(false);
        case When::exclusion_targeting: return p.enableExclusionTargeting;
    }
    return false;
}

// The room body of PAYLOAD for VERSION: features by RULES, requirements, and the computation,
// whose rate limits default to a seven-day window of ten publications.
template <class Version>
data_room::MediaInsightsDavInner create(CreateFields&& p, std::span<const FeatureRule> rules) {
    auto features = media::features_of(rules, [&p](When when) { return holds(p, when); });
    auto consumes = media::consumer_requirements(p.enableInsights, p.enableLookalike, p.matchingIdFormat, p.hashMatchingIdWith);
    auto c = media::compute_of<typename Version::Compute>(std::move(p));
    data_room::MediaInsightsCompute compute(std::in_place_index<Versions::index_of<Version>()>, std::move(c));
    return {std::move(features), std::move(consumes), {std::move(compute)}};
}

}  // namespace zrc::media_insights::shared
