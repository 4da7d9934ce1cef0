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

#include "zrc/media_insights/data_room/data_room.hpp"
#include "zrc/media_insights/shared/records.hpp"
#include "zrc/media_insights/shared/version.hpp"

namespace zrc::media_insights::shared {

template <class Payload>
bool holds(const Payload& p, When when) {
    switch (when) {
        case When::always: return true;
        case When::lookalike: return p.enableLookalike;
        case When::insights: return p.enableInsights;
        case When::retargeting: return p.enableRetargeting;
        case When::hide_absolute_values:
            if constexpr (requires { p.hideAbsoluteValuesFromInsights; }) return p.hideAbsoluteValuesFromInsights;
            break;
        case When::rate_limiting: return p.enableRateLimitingOnPublishDataset.value_or(true);
        case When::model_evaluation: return p.modelEvaluation.has_value();
        case When::debug: return p.enableDebugMode;
        case When::data_partner:
            if constexpr (requires { p.enableDataPartner; }) return p.enableDataPartner;
            break;
        case When::audience_download:
            if constexpr (requires { p.enableAdvertiserAudienceDownload; }) {
                return p.enableAdvertiserAudienceDownload.value_or(false);
            }
            break;
        case When::exclusion_targeting:
            if constexpr (requires { p.enableExclusionTargeting; }) return p.enableExclusionTargeting;
            break;
    }
    return false;
}

// The datasets every room may use, and the tree of those it needs: the matching data in the
// room's id format, the segments for insights, segments or embeddings for lookalike models.
compatibility::ConsumerRequirements consumer_requirements(bool insights, bool lookalike,
                                                          format_types::v0::FormatType matching_id_format,
                                                          std::optional<format_types::v0::HashingAlgorithm> hashing);

// The computation record of a creation payload (of a media insights or Audience Builder room):
// its members moved over, each unset rate limit at its default; the switches live on only as
// features.
template <class Compute, class Payload>
Compute compute_of(Payload&& p) {
    Compute c;
    c.id = std::move(p.id);
    c.name = std::move(p.name);
    c.mainPublisherEmail = std::move(p.mainPublisherEmail);
    c.mainAdvertiserEmail = std::move(p.mainAdvertiserEmail);
    c.publisherEmails = std::move(p.publisherEmails);
    c.advertiserEmails = std::move(p.advertiserEmails);
    c.observerEmails = std::move(p.observerEmails);
    c.agencyEmails = std::move(p.agencyEmails);
    if constexpr (requires { c.dataPartnerEmails; }) c.dataPartnerEmails = std::move(p.dataPartnerEmails);
    c.matchingIdFormat = p.matchingIdFormat;
    c.hashMatchingIdWith = p.hashMatchingIdWith;
    c.modelEvaluation = std::move(p.modelEvaluation);
    c.authenticationRootCertificatePem = std::move(p.authenticationRootCertificatePem);
    c.driverEnclaveSpecification = std::move(p.driverEnclaveSpecification);
    c.pythonEnclaveSpecification = std::move(p.pythonEnclaveSpecification);
    c.rateLimitPublishDataWindowSeconds = p.rateLimitPublishDataWindowSeconds.value_or(DEFAULT_PUBLISH_WINDOW_SECONDS);
    c.rateLimitPublishDataNumPerWindow = p.rateLimitPublishDataNumPerWindow.value_or(DEFAULT_PUBLISHES_PER_WINDOW);
    return c;
}

// The room body of PAYLOAD for VERSION: features by RULES, requirements, and the computation,
// whose rate limits default to a seven-day window of ten publications.
template <class Version, class Payload>
data_room::MediaInsightsDavInner create(Payload&& p, std::span<const FeatureRule> rules) {
    std::vector<std::string> features;
    for (const FeatureRule& rule : rules) {
        if (holds(p, rule.when)) features.emplace_back(rule.name);
    }
    auto consumes = consumer_requirements(p.enableInsights, p.enableLookalike, p.matchingIdFormat, p.hashMatchingIdWith);
    auto c = compute_of<typename Version::Compute>(std::forward<Payload>(p));
    data_room::MediaInsightsCompute compute(std::in_place_index<Versions::index_of<Version>()>, std::move(c));
    return {std::move(features), std::move(consumes), {std::move(compute)}};
}

}  // namespace zrc::media_insights::shared
