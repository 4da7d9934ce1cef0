#pragma once
// Room creation, shared by the versions: the payload's switches become the room's feature names,
// its analyses and matching ids its consumer requirements, the rest its computation record.
#include <string>
#include <utility>
#include <vector>

#include "zrc/ab_media/data_room/data_room.hpp"
#include "zrc/ab_media/shared/features.hpp"
#include "zrc/ab_media/shared/records.hpp"
#include "zrc/media_insights/compatibility/compatibility.hpp"

namespace zrc::ab_media::shared {

// The features of a v0 or v1 room, in this order. Rate limiting is on unless the payload switches
// it off; audience download is off unless the payload switches it on.
template <class Payload>
std::vector<std::string> features_v0(const Payload& p) {
    namespace fn = feature_name;
    const std::pair<std::string_view, bool> rules[] = {
        {fn::LOOKALIKE_AUDIENCES, p.enableLookalikeAudiences},
        {fn::INSIGHTS, p.enableInsights},
        {fn::REMARKETING, p.enableRemarketing},
        {fn::RATE_LIMITING, p.enableRateLimitingOnPublishDataset.value_or(true)},
        {fn::HIDE_ABSOLUTE_AUDIENCE_SIZES, p.enableHideAbsoluteValuesFromInsights},
        {fn::MODEL_PERFORMANCE_EVALUATION, p.modelEvaluation.has_value()},
        {fn::DEBUG_MODE, p.enableDebugMode},
        {fn::DATA_PARTNER, p.enableDataPartner},
        {fn::TIMER_REPORT, true},
        {fn::EXCLUDE_SEED_AUDIENCE, true},
        {fn::ADVERTISER_AUDIENCE_DOWNLOAD, p.enableAdvertiserAudienceDownload.value_or(false)},
        {fn::RULE_BASED_AUDIENCES, p.enableRuleBasedAudiences},
    };
    std::vector<std::string> features;
    for (const auto& [name, on] : rules) {
        if (on) features.emplace_back(name);
    }
    return features;
}

// The datasets every room may use, and the tree of those it needs (the media insights rooms'
// requirements: matching data in the room's id format, segments for insights, segments or
// embeddings for lookalike audiences). Throws error::CompileError.
media_insights::compatibility::ConsumerRequirements consumer_requirements(bool insights, bool lookalike_audiences,
                                                                          format_types::v0::FormatType matching_id_format,
                                                                          std::optional<format_types::v0::HashingAlgorithm> hashing);

template <class Payload>
media_insights::compatibility::ConsumerRequirements consumer_requirements(const Payload& p) {
    return consumer_requirements(p.enableInsights, p.enableLookalikeAudiences, p.matchingIdFormat, p.hashMatchingIdWith);
}

// The computation record of a payload: its members moved over, each unset rate limit at its
// default (a seven-day window of ten publications); the switches live on only as features.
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
    c.dataPartnerEmails = std::move(p.dataPartnerEmails);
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

// The room of a v0 or v1 payload (the 26-member form) as VERSION's: features, then requirements,
// then the computation record.
template <class Version, class Payload>
data_room::AbMediaDav create_v0(Payload&& p) {
    auto features = features_v0(p);
    auto consumes = consumer_requirements(p);
    return data_room::room_of<Version>(compute_of<typename Version::Compute>(std::move(p)), std::move(features),
                                       std::move(consumes));
}

}  // namespace zrc::ab_media::shared
