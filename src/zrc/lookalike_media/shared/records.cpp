#include "zrc/lookalike_media/shared/records.hpp"

#include <utility>

#include "json/schema.hpp"
#include "zrc/media/record_fields.hpp"

namespace zrc::lookalike_media::shared {

#define ZRC_LM_MATCHING_ID(T)                                 \
    json::field("matchingIdFormat", &T::matchingIdFormat),    \
    json::field("hashMatchingIdWith", &T::hashMatchingIdWith)
// A stored computation's rate limits take their defaults when left out (also at the end of the
// array form); null is refused.
#define ZRC_LM_COMPUTE_RATE_LIMITS(T)                                                                      \
    json::field("rateLimitPublishDataWindowSeconds", &T::rateLimitPublishDataWindowSeconds, json::defaulted), \
    json::field("rateLimitPublishDataNumPerWindow", &T::rateLimitPublishDataNumPerWindow, json::defaulted)
#define ZRC_LM_CREATE_RATE_LIMITS(T)                                                              \
    json::field("enableRateLimitingOnPublishDataset", &T::enableRateLimitingOnPublishDataset),    \
    json::field("rateLimitPublishDataWindowSeconds", &T::rateLimitPublishDataWindowSeconds),      \
    json::field("rateLimitPublishDataNumPerWindow", &T::rateLimitPublishDataNumPerWindow)

ZRC_JSON_DEFINE_FIELDS(LegacyRoomFields, json::record("",
    ZRC_MEDIA_PARTICIPANTS(LegacyRoomFields),
    json::field("enableDownloadByPublisher", &LegacyRoomFields::enableDownloadByPublisher),
    json::field("enableDownloadByAdvertiser", &LegacyRoomFields::enableDownloadByAdvertiser),
    json::field("enableDownloadByAgency", &LegacyRoomFields::enableDownloadByAgency),
    json::field("enableOverlapInsights", &LegacyRoomFields::enableOverlapInsights),
    json::field("enableAuditLogRetrieval", &LegacyRoomFields::enableAuditLogRetrieval),
    json::field("enableDevComputations", &LegacyRoomFields::enableDevComputations),
    ZRC_MEDIA_ENCLAVES(LegacyRoomFields),
    ZRC_LM_MATCHING_ID(LegacyRoomFields)));

ZRC_JSON_DEFINE_FIELDS(ComputeFieldsV0, json::record("",
    ZRC_MEDIA_PARTICIPANTS(ComputeFieldsV0),
    ZRC_LM_MATCHING_ID(ComputeFieldsV0),
    ZRC_MEDIA_ENCLAVES(ComputeFieldsV0),
    ZRC_LM_COMPUTE_RATE_LIMITS(ComputeFieldsV0)));

ZRC_JSON_DEFINE_FIELDS(ComputeFieldsV1, json::record("",
    ZRC_MEDIA_PARTICIPANTS(ComputeFieldsV1),
    json::field("enableDebugMode", &ComputeFieldsV1::enableDebugMode),
    ZRC_LM_MATCHING_ID(ComputeFieldsV1),
    json::field("modelEvaluation", &ComputeFieldsV1::modelEvaluation),
    ZRC_MEDIA_ENCLAVES(ComputeFieldsV1),
    ZRC_LM_COMPUTE_RATE_LIMITS(ComputeFieldsV1)));

ZRC_JSON_DEFINE_FIELDS(CreateFieldsV0, json::record("",
    ZRC_MEDIA_PARTICIPANTS(CreateFieldsV0),
    json::field("enableAuditLogRetrieval", &CreateFieldsV0::enableAuditLogRetrieval),
    json::field("enableDevComputations", &CreateFieldsV0::enableDevComputations),
    ZRC_LM_CREATE_RATE_LIMITS(CreateFieldsV0),
    ZRC_MEDIA_ENCLAVES(CreateFieldsV0),
    ZRC_LM_MATCHING_ID(CreateFieldsV0)));

// The array form may leave out modelEvaluation alone.
ZRC_JSON_DEFINE_FIELDS(CreateFieldsV1, json::record("",
    ZRC_MEDIA_PARTICIPANTS(CreateFieldsV1),
    json::field("enableAuditLogRetrieval", &CreateFieldsV1::enableAuditLogRetrieval),
    json::field("enableDevComputations", &CreateFieldsV1::enableDevComputations),
    json::field("enableDebugMode", &CreateFieldsV1::enableDebugMode),
    json::field("modelEvaluation", &CreateFieldsV1::modelEvaluation, json::defaulted),
    ZRC_LM_CREATE_RATE_LIMITS(CreateFieldsV1),
    ZRC_MEDIA_ENCLAVES(CreateFieldsV1),
    ZRC_LM_MATCHING_ID(CreateFieldsV1)));

#undef ZRC_LM_MATCHING_ID
#undef ZRC_LM_COMPUTE_RATE_LIMITS
#undef ZRC_LM_CREATE_RATE_LIMITS

void move_into(CreateFieldsV0&& from, ComputeFieldsV0& to) {
    to = ComputeFieldsV0{
        .id = std::move(from.id),
        .name = std::move(from.name),
        .mainPublisherEmail = std::move(from.mainPublisherEmail),
        .mainAdvertiserEmail = std::move(from.mainAdvertiserEmail),
        .publisherEmails = std::move(from.publisherEmails),
        .advertiserEmails = std::move(from.advertiserEmails),
        .observerEmails = std::move(from.observerEmails),
        .agencyEmails = std::move(from.agencyEmails),
        .matchingIdFormat = from.matchingIdFormat,
        .hashMatchingIdWith = from.hashMatchingIdWith,
        .authenticationRootCertificatePem = std::move(from.authenticationRootCertificatePem),
        .driverEnclaveSpecification = std::move(from.driverEnclaveSpecification),
        .pythonEnclaveSpecification = std::move(from.pythonEnclaveSpecification),
        .rateLimitPublishDataWindowSeconds = from.rateLimitPublishDataWindowSeconds.value_or(DEFAULT_PUBLISH_WINDOW_SECONDS),
        .rateLimitPublishDataNumPerWindow = from.rateLimitPublishDataNumPerWindow.value_or(DEFAULT_PUBLISHES_PER_WINDOW),
    };
}

void move_into(CreateFieldsV1&& from, ComputeFieldsV1& to) {
    to = ComputeFieldsV1{
        .id = std::move(from.id),
        .name = std::move(from.name),
        .mainPublisherEmail = std::move(from.mainPublisherEmail),
        .mainAdvertiserEmail = std::move(from.mainAdvertiserEmail),
        .publisherEmails = std::move(from.publisherEmails),
        .advertiserEmails = std::move(from.advertiserEmails),
        .observerEmails = std::move(from.observerEmails),
        .agencyEmails = std::move(from.agencyEmails),
        .enableDebugMode = from.enableDebugMode,
        .matchingIdFormat = from.matchingIdFormat,
        .hashMatchingIdWith = from.hashMatchingIdWith,
        .modelEvaluation = std::move(from.modelEvaluation),
        .authenticationRootCertificatePem = std::move(from.authenticationRootCertificatePem),
        .driverEnclaveSpecification = std::move(from.driverEnclaveSpecification),
        .pythonEnclaveSpecification = std::move(from.pythonEnclaveSpecification),
        .rateLimitPublishDataWindowSeconds = from.rateLimitPublishDataWindowSeconds.value_or(DEFAULT_PUBLISH_WINDOW_SECONDS),
        .rateLimitPublishDataNumPerWindow = from.rateLimitPublishDataNumPerWindow.value_or(DEFAULT_PUBLISHES_PER_WINDOW),
    };
}

}  // namespace zrc::lookalike_media::shared
