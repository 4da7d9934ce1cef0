#pragma once
// What the creation of media insights and Audience Builder rooms shares: the consumer
// requirements of a room's analyses and matching ids, and the computation record of a creation
// payload.
#include <optional>
#include <utility>

#include "zrc/format_types/format_types.hpp"
#include "zrc/media/compatibility.hpp"
#include "zrc/media/records.hpp"

namespace zrc::media {

// The datasets every room may use, and the tree of those it needs: the matching data in the
// room's id format, the segments for insights, segments or embeddings for lookalike models.
compatibility::ConsumerRequirements consumer_requirements(bool insights, bool lookalike,
                                                          format_types::v0::FormatType matching_id_format,
                                                          std::optional<format_types::v0::HashingAlgorithm> hashing);

// The computation record of a creation payload (of a media insights, Audience Builder or
// lookalike room): the members every media room has moved over, each unset rate limit at its
// default; the switches live on only as features.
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
    if constexpr (requires { p.dataPartnerEmails; }) c.dataPartnerEmails = std::move(p.dataPartnerEmails);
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

}  // namespace zrc::media
