#include "zrc/media_insights/shared/records.hpp"

#include <utility>

#include "json/schema.hpp"

namespace zrc::media_insights::shared {

// Every record starts with the room and its participants.
#define ZRC_MI_PARTICIPANTS(T)                                       \
    json::field("id", &T::id),                                       \
    json::field("name", &T::name),                                   \
    json::field("mainPublisherEmail", &T::mainPublisherEmail),       \
    json::field("mainAdvertiserEmail", &T::mainAdvertiserEmail),     \
    json::field("publisherEmails", &T::publisherEmails),             \
    json::field("advertiserEmails", &T::advertiserEmails),           \
    json::field("observerEmails", &T::observerEmails),               \
    json::field("agencyEmails", &T::agencyEmails)
#define ZRC_MI_ENCLAVES(T)                                                                 \
    json::field("authenticationRootCertificatePem", &T::authenticationRootCertificatePem), \
    json::field("driverEnclaveSpecification", &T::driverEnclaveSpecification),             \
    json::field("pythonEnclaveSpecification", &T::pythonEnclaveSpecification)
// The two rate limits of a computation take their defaults when left out (also at the end of the
// array form).
#define ZRC_MI_COMPUTE_TAIL(T)                                                                          \
    json::field("matchingIdFormat", &T::matchingIdFormat),                                              \
    json::field("hashMatchingIdWith", &T::hashMatchingIdWith),                                          \
    json::field("modelEvaluation", &T::modelEvaluation),                                                \
    ZRC_MI_ENCLAVES(T),                                                                                 \
    json::field("rateLimitPublishDataWindowSeconds", &T::rateLimitPublishDataWindowSeconds, json::defaulted), \
    json::field("rateLimitPublishDataNumPerWindow", &T::rateLimitPublishDataNumPerWindow, json::defaulted)
#define ZRC_MI_SWITCHES(T)                                  \
    json::field("enableDebugMode", &T::enableDebugMode),    \
    json::field("enableInsights", &T::enableInsights),      \
    json::field("enableLookalike", &T::enableLookalike),    \
    json::field("enableRetargeting", &T::enableRetargeting)
#define ZRC_MI_RATE_LIMITS(T)                                                                      \
    json::field("modelEvaluation", &T::modelEvaluation),                                           \
    json::field("enableRateLimitingOnPublishDataset", &T::enableRateLimitingOnPublishDataset),     \
    json::field("rateLimitPublishDataWindowSeconds", &T::rateLimitPublishDataWindowSeconds),       \
    json::field("rateLimitPublishDataNumPerWindow", &T::rateLimitPublishDataNumPerWindow)
#define ZRC_MI_CREATE_TAIL(T)                                      \
    ZRC_MI_ENCLAVES(T),                                            \
    json::field("matchingIdFormat", &T::matchingIdFormat),         \
    json::field("hashMatchingIdWith", &T::hashMatchingIdWith)

ZRC_JSON_DEFINE_FIELDS(ComputeFieldsV0, json::record("",
    ZRC_MI_PARTICIPANTS(ComputeFieldsV0),
    ZRC_MI_COMPUTE_TAIL(ComputeFieldsV0)));

ZRC_JSON_DEFINE_FIELDS(ComputeFieldsV2, json::record("",
    ZRC_MI_PARTICIPANTS(ComputeFieldsV2),
    json::field("dataPartnerEmails", &ComputeFieldsV2::dataPartnerEmails),
    ZRC_MI_COMPUTE_TAIL(ComputeFieldsV2)));

ZRC_JSON_DEFINE_FIELDS(CreateFieldsV0, json::record("",
    ZRC_MI_PARTICIPANTS(CreateFieldsV0),
    ZRC_MI_SWITCHES(CreateFieldsV0),
    ZRC_MI_RATE_LIMITS(CreateFieldsV0),
    ZRC_MI_CREATE_TAIL(CreateFieldsV0)));

ZRC_JSON_DEFINE_FIELDS(CreateFieldsV1, json::record("",
    ZRC_MI_PARTICIPANTS(CreateFieldsV1),
    ZRC_MI_SWITCHES(CreateFieldsV1),
    json::field("hideAbsoluteValuesFromInsights", &CreateFieldsV1::hideAbsoluteValuesFromInsights),
    ZRC_MI_RATE_LIMITS(CreateFieldsV1),
    ZRC_MI_CREATE_TAIL(CreateFieldsV1)));

ZRC_JSON_DEFINE_FIELDS(CreateFieldsV2, json::record("",
    ZRC_MI_PARTICIPANTS(CreateFieldsV2),
    json::field("dataPartnerEmails", &CreateFieldsV2::dataPartnerEmails),
    ZRC_MI_SWITCHES(CreateFieldsV2),
    json::field("enableDataPartner", &CreateFieldsV2::enableDataPartner),
    json::field("hideAbsoluteValuesFromInsights", &CreateFieldsV2::hideAbsoluteValuesFromInsights),
    ZRC_MI_RATE_LIMITS(CreateFieldsV2),
    json::field("enableAdvertiserAudienceDownload", &CreateFieldsV2::enableAdvertiserAudienceDownload),
    ZRC_MI_CREATE_TAIL(CreateFieldsV2)));

ZRC_JSON_DEFINE_FIELDS(CreateFieldsV3, json::record("",
    ZRC_MI_PARTICIPANTS(CreateFieldsV3),
    json::field("dataPartnerEmails", &CreateFieldsV3::dataPartnerEmails),
    ZRC_MI_SWITCHES(CreateFieldsV3),
    json::field("enableDataPartner", &CreateFieldsV3::enableDataPartner),
    json::field("hideAbsoluteValuesFromInsights", &CreateFieldsV3::hideAbsoluteValuesFromInsights),
    json::field("enableExclusionTargeting", &CreateFieldsV3::enableExclusionTargeting),
    ZRC_MI_RATE_LIMITS(CreateFieldsV3),
    json::field("enableAdvertiserAudienceDownload", &CreateFieldsV3::enableAdvertiserAudienceDownload),
    ZRC_MI_CREATE_TAIL(CreateFieldsV3)));

#undef ZRC_MI_PARTICIPANTS
#undef ZRC_MI_ENCLAVES
#undef ZRC_MI_COMPUTE_TAIL
#undef ZRC_MI_SWITCHES
#undef ZRC_MI_RATE_LIMITS
#undef ZRC_MI_CREATE_TAIL

void move_into(ComputeFieldsV0&& from, ComputeFieldsV0& to) { to = std::move(from); }

void move_into(ComputeFieldsV0&& from, ComputeFieldsV2& to) {
    to = ComputeFieldsV2{
        .id = std::move(from.id),
        .name = std::move(from.name),
        .mainPublisherEmail = std::move(from.mainPublisherEmail),
        .mainAdvertiserEmail = std::move(from.mainAdvertiserEmail),
        .publisherEmails = std::move(from.publisherEmails),
        .advertiserEmails = std::move(from.advertiserEmails),
        .observerEmails = std::move(from.observerEmails),
        .agencyEmails = std::move(from.agencyEmails),
        .dataPartnerEmails = std::nullopt,
        .matchingIdFormat = from.matchingIdFormat,
        .hashMatchingIdWith = from.hashMatchingIdWith,
        .modelEvaluation = std::move(from.modelEvaluation),
        .authenticationRootCertificatePem = std::move(from.authenticationRootCertificatePem),
        .driverEnclaveSpecification = std::move(from.driverEnclaveSpecification),
        .pythonEnclaveSpecification = std::move(from.pythonEnclaveSpecification),
        .rateLimitPublishDataWindowSeconds = from.rateLimitPublishDataWindowSeconds,
        .rateLimitPublishDataNumPerWindow = from.rateLimitPublishDataNumPerWindow,
    };
}

void move_into(ComputeFieldsV2&& from, ComputeFieldsV2& to) { to = std::move(from); }

}  // namespace zrc::media_insights::shared
