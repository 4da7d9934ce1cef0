#include "zrc/media/records.hpp"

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

namespace {

// The two rate limits of a computation take their defaults when left out (also at the end of the
// array form).
template <ComputeMembers List>
constexpr auto compute_record() {
    using C = ComputeFields;
    const auto tail = std::tuple(
        json::field("matchingIdFormat", &C::matchingIdFormat), json::field("hashMatchingIdWith", &C::hashMatchingIdWith),
        json::field("modelEvaluation", &C::modelEvaluation), ZRC_MEDIA_ENCLAVES(C),
        json::field("rateLimitPublishDataWindowSeconds", &C::rateLimitPublishDataWindowSeconds, json::defaulted),
        json::field("rateLimitPublishDataNumPerWindow", &C::rateLimitPublishDataNumPerWindow, json::defaulted));
    if constexpr (List == ComputeMembers::v0) {
        return members<C>(participants<C>(), tail);
    } else {
        return members<C>(participants<C>(), json::field("dataPartnerEmails", &C::dataPartnerEmails), tail);
    }
}

}  // namespace

ZRC_MEDIA_DEFINE_MEMBER_LISTS(ComputeMembers, ComputeFields, compute_record)
ZRC_MEDIA_MEMBER_LIST(ComputeMembers, ComputeFields, v0)
ZRC_MEDIA_MEMBER_LIST(ComputeMembers, ComputeFields, v2)

}  // namespace zrc::media
