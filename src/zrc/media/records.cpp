#include "zrc/media/records.hpp"

#include <utility>

#include "json/schema.hpp"
#include "zrc/media/record_fields.hpp"

namespace zrc::media {

ZRC_JSON_DEFINE(EnclaveSpecificationV0, json::record("EnclaveSpecificationV0",
    json::field("id", &EnclaveSpecificationV0::id),
    json::field("attestationProtoBase64", &EnclaveSpecificationV0::attestationProtoBase64),
    json::field("workerProtocol", &EnclaveSpecificationV0::workerProtocol)));

ZRC_JSON_DEFINE(ModelEvaluationType,
                json::enumeration("ModelEvaluationType", "ROC_CURVE", "DISTANCE_TO_EMBEDDING", "JACCARD"));

ZRC_JSON_DEFINE(ModelEvaluationConfig, json::record("ModelEvaluationConfig",
    json::field("preScopeMerge", &ModelEvaluationConfig::preScopeMerge),
    json::field("postScopeMerge", &ModelEvaluationConfig::postScopeMerge)));

// The two rate limits of a computation take their defaults when left out (also at the end of the
// array form).
#define ZRC_MEDIA_COMPUTE_TAIL(T)                                                                       \
    json::field("matchingIdFormat", &T::matchingIdFormat),                                              \
    json::field("hashMatchingIdWith", &T::hashMatchingIdWith),                                          \
    json::field("modelEvaluation", &T::modelEvaluation),                                                \
    ZRC_MEDIA_ENCLAVES(T),                                                                              \
    json::field("rateLimitPublishDataWindowSeconds", &T::rateLimitPublishDataWindowSeconds, json::defaulted), \
    json::field("rateLimitPublishDataNumPerWindow", &T::rateLimitPublishDataNumPerWindow, json::defaulted)

ZRC_JSON_DEFINE_FIELDS(ComputeFieldsV0, json::record("",
    ZRC_MEDIA_PARTICIPANTS(ComputeFieldsV0),
    ZRC_MEDIA_COMPUTE_TAIL(ComputeFieldsV0)));

ZRC_JSON_DEFINE_FIELDS(ComputeFieldsV2, json::record("",
    ZRC_MEDIA_PARTICIPANTS(ComputeFieldsV2),
    json::field("dataPartnerEmails", &ComputeFieldsV2::dataPartnerEmails),
    ZRC_MEDIA_COMPUTE_TAIL(ComputeFieldsV2)));

#undef ZRC_MEDIA_COMPUTE_TAIL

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

}  // namespace zrc::media
