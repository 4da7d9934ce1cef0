#pragma once
// Room creation, shared by the versions: the payload's switches become the room's feature names,
// its analyses and matching ids its consumer requirements, the rest its computation record. The
// front end puts the three into its room document.
#include <string>
#include <utility>
#include <vector>

#include "zrc/media/compatibility.hpp"
#include "zrc/media/create.hpp"
#include "zrc/media_insights/shared/features.hpp"
#include "zrc/media_insights/shared/records.hpp"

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

// What a creation payload makes of a new room of a version whose computation record is COMPUTE.
template <class Compute>
struct Created {
    std::vector<std::string> features;
    media::compatibility::ConsumerRequirements consumes;
    Compute compute;
};

// The new room of PAYLOAD for VERSION: features by its rules (Version::features), requirements,
// and the computation, whose rate limits default to a seven-day window of ten publications.
template <class Version>
Created<typename Version::Compute> create(CreateFields&& p) {
    auto features = media::features_of(Version::features, [&p](When when) { return holds(p, when); });
    auto consumes =
        media::consumer_requirements(p.enableInsights, p.enableLookalike, p.matchingIdFormat, p.hashMatchingIdWith);
    return {std::move(features), std::move(consumes), media::compute_of<typename Version::Compute>(std::move(p))};
}

}  // namespace zrc::media_insights::shared
