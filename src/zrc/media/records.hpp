#pragma once
// The records that the media room kinds share: the enclave specification of every media room and
// data lab record, the model evaluations a room asks its analysis package to run, and the
// computation records of media insights rooms, whose 17-member form (v2 to v5) every Audience
// Builder computation version has too.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "zrc/format_types/format_types.hpp"

namespace zrc::media {

// An enclave: its id, its attestation specification and the worker protocol it speaks.
struct EnclaveSpecificationV0 {
    std::string id;
    // Standard base64 of a length-delimited AttestationSpecification; decoded when a room compiles.
    std::string attestationProtoBase64;
    std::uint32_t workerProtocol = 0;
    bool operator==(const EnclaveSpecificationV0&) const = default;
};
ZRC_JSON_TYPE(EnclaveSpecificationV0);

// The model evaluations before and after the scope merge.
enum class ModelEvaluationType { ROC_CURVE, DISTANCE_TO_EMBEDDING, JACCARD };
ZRC_JSON_TYPE(ModelEvaluationType);

struct ModelEvaluationConfig {
    std::vector<ModelEvaluationType> preScopeMerge;
    std::vector<ModelEvaluationType> postScopeMerge;
    bool operator==(const ModelEvaluationConfig&) const = default;
};
ZRC_JSON_TYPE(ModelEvaluationConfig);

inline constexpr std::uint32_t DEFAULT_PUBLISH_WINDOW_SECONDS = 604800;  // seven days
inline constexpr std::uint32_t DEFAULT_PUBLISHES_PER_WINDOW = 10;

using Emails = std::vector<std::string>;

// The 16 members of the media insights computations v0 and v1.
struct ComputeFieldsV0 {
    std::string id;
    std::string name;
    std::string mainPublisherEmail;
    std::string mainAdvertiserEmail;
    Emails publisherEmails;
    Emails advertiserEmails;
    Emails observerEmails;
    Emails agencyEmails;
    format_types::v0::FormatType matchingIdFormat = format_types::v0::FormatType::STRING;
    std::optional<format_types::v0::HashingAlgorithm> hashMatchingIdWith;
    std::optional<ModelEvaluationConfig> modelEvaluation;
    std::string authenticationRootCertificatePem;
    EnclaveSpecificationV0 driverEnclaveSpecification;
    EnclaveSpecificationV0 pythonEnclaveSpecification;
    std::uint32_t rateLimitPublishDataWindowSeconds = DEFAULT_PUBLISH_WINDOW_SECONDS;
    std::uint32_t rateLimitPublishDataNumPerWindow = DEFAULT_PUBLISHES_PER_WINDOW;
    bool operator==(const ComputeFieldsV0&) const = default;
};
ZRC_JSON_FIELDS_TYPE(ComputeFieldsV0);

// The 17 members of the media insights computations v2 to v5 and of every Audience Builder
// computation: v1's with the data partners after the agencies.
struct ComputeFieldsV2 {
    std::string id;
    std::string name;
    std::string mainPublisherEmail;
    std::string mainAdvertiserEmail;
    Emails publisherEmails;
    Emails advertiserEmails;
    Emails observerEmails;
    Emails agencyEmails;
    std::optional<Emails> dataPartnerEmails;
    format_types::v0::FormatType matchingIdFormat = format_types::v0::FormatType::STRING;
    std::optional<format_types::v0::HashingAlgorithm> hashMatchingIdWith;
    std::optional<ModelEvaluationConfig> modelEvaluation;
    std::string authenticationRootCertificatePem;
    EnclaveSpecificationV0 driverEnclaveSpecification;
    EnclaveSpecificationV0 pythonEnclaveSpecification;
    std::uint32_t rateLimitPublishDataWindowSeconds = DEFAULT_PUBLISH_WINDOW_SECONDS;
    std::uint32_t rateLimitPublishDataNumPerWindow = DEFAULT_PUBLISHES_PER_WINDOW;
    bool operator==(const ComputeFieldsV2&) const = default;
};
ZRC_JSON_FIELDS_TYPE(ComputeFieldsV2);

// The upgrade of a computation to the next version's record: every member moves unchanged; a v1
// computation becoming v2 has no data partners.
void move_into(ComputeFieldsV0&& from, ComputeFieldsV0& to);
void move_into(ComputeFieldsV0&& from, ComputeFieldsV2& to);
void move_into(ComputeFieldsV2&& from, ComputeFieldsV2& to);

}  // namespace zrc::media
