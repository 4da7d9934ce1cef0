#pragma once
// The records of lookalike media rooms that several versions share: the legacy room record
// (documents v0 to v2), the computation records and the creation payloads of v3 rooms. Records
// that differ only by their name in reader errors are one set of fields, named per version
// through json::Named (see each version's version.hpp).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "zrc/format_types/format_types.hpp"
#include "zrc/media/records.hpp"

namespace zrc::lookalike_media::shared {

// A version's record names in reader errors; a version names only the records it has.
struct RecordNames {
    std::string_view room;     // "LookalikeMediaDataRoomV0" (legacy documents)
    std::string_view compute;  // "LookalikeMediaDavComputeV1"
    std::string_view create;   // "CreateLookalikeMediaDavComputeV1"
};

inline constexpr std::uint32_t DEFAULT_PUBLISH_WINDOW_SECONDS = 604800;  // seven days
inline constexpr std::uint32_t DEFAULT_PUBLISHES_PER_WINDOW = 10;

using Emails = std::vector<std::string>;
using media::EnclaveSpecificationV0;
// The model evaluations of computations v1 to v3 have the other media rooms' form.
using media::ModelEvaluationConfig;
using media::ModelEvaluationType;

// The 19 members of the legacy room record (documents v0, v1 and v2).
struct LegacyRoomFields {
    std::string id;
    std::string name;
    std::string mainPublisherEmail;
    std::string mainAdvertiserEmail;
    Emails publisherEmails;
    Emails advertiserEmails;
    Emails observerEmails;
    Emails agencyEmails;
    // Carried and written back; no compiler reads the four of them.
    bool enableDownloadByPublisher = false;
    bool enableDownloadByAdvertiser = false;
    bool enableDownloadByAgency = false;
    bool enableOverlapInsights = false;
    bool enableAuditLogRetrieval = false;
    bool enableDevComputations = false;
    std::string authenticationRootCertificatePem;
    EnclaveSpecificationV0 driverEnclaveSpecification;
    EnclaveSpecificationV0 pythonEnclaveSpecification;
    format_types::v0::FormatType matchingIdFormat = format_types::v0::FormatType::STRING;
    std::optional<format_types::v0::HashingAlgorithm> hashMatchingIdWith;
    bool operator==(const LegacyRoomFields&) const = default;
};
ZRC_JSON_FIELDS_TYPE(LegacyRoomFields);

// The 15 members of computation v0.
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
    std::string authenticationRootCertificatePem;
    EnclaveSpecificationV0 driverEnclaveSpecification;
    EnclaveSpecificationV0 pythonEnclaveSpecification;
    std::uint32_t rateLimitPublishDataWindowSeconds = DEFAULT_PUBLISH_WINDOW_SECONDS;
    std::uint32_t rateLimitPublishDataNumPerWindow = DEFAULT_PUBLISHES_PER_WINDOW;
    bool operator==(const ComputeFieldsV0&) const = default;
};
ZRC_JSON_FIELDS_TYPE(ComputeFieldsV0);

// The 17 members of computations v1 to v3: v0's with enableDebugMode after the agencies and
// modelEvaluation after hashMatchingIdWith.
struct ComputeFieldsV1 {
    std::string id;
    std::string name;
    std::string mainPublisherEmail;
    std::string mainAdvertiserEmail;
    Emails publisherEmails;
    Emails advertiserEmails;
    Emails observerEmails;
    Emails agencyEmails;
    bool enableDebugMode = false;  // handed to the scripts; the room's debug nodes follow its features
    format_types::v0::FormatType matchingIdFormat = format_types::v0::FormatType::STRING;
    std::optional<format_types::v0::HashingAlgorithm> hashMatchingIdWith;
    std::optional<ModelEvaluationConfig> modelEvaluation;
    std::string authenticationRootCertificatePem;
    EnclaveSpecificationV0 driverEnclaveSpecification;
    EnclaveSpecificationV0 pythonEnclaveSpecification;
    std::uint32_t rateLimitPublishDataWindowSeconds = DEFAULT_PUBLISH_WINDOW_SECONDS;
    std::uint32_t rateLimitPublishDataNumPerWindow = DEFAULT_PUBLISHES_PER_WINDOW;
    bool operator==(const ComputeFieldsV1&) const = default;
};
ZRC_JSON_FIELDS_TYPE(ComputeFieldsV1);

// The creation payload of computation v0 (18 members).
struct CreateFieldsV0 {
    std::string id;
    std::string name;
    std::string mainPublisherEmail;
    std::string mainAdvertiserEmail;
    Emails publisherEmails;
    Emails advertiserEmails;
    Emails observerEmails;
    Emails agencyEmails;
    bool enableAuditLogRetrieval = false;
    bool enableDevComputations = false;
    std::optional<bool> enableRateLimitingOnPublishDataset;
    std::optional<std::uint32_t> rateLimitPublishDataWindowSeconds;
    std::optional<std::uint32_t> rateLimitPublishDataNumPerWindow;
    std::string authenticationRootCertificatePem;
    EnclaveSpecificationV0 driverEnclaveSpecification;
    EnclaveSpecificationV0 pythonEnclaveSpecification;
    format_types::v0::FormatType matchingIdFormat = format_types::v0::FormatType::STRING;
    std::optional<format_types::v0::HashingAlgorithm> hashMatchingIdWith;
    bool operator==(const CreateFieldsV0&) const = default;
};
ZRC_JSON_FIELDS_TYPE(CreateFieldsV0);

// The creation payload of computations v1 to v3 (20): v0's with enableDebugMode and
// modelEvaluation after enableDevComputations.
struct CreateFieldsV1 {
    std::string id;
    std::string name;
    std::string mainPublisherEmail;
    std::string mainAdvertiserEmail;
    Emails publisherEmails;
    Emails advertiserEmails;
    Emails observerEmails;
    Emails agencyEmails;
    bool enableAuditLogRetrieval = false;
    bool enableDevComputations = false;
    bool enableDebugMode = false;
    std::optional<ModelEvaluationConfig> modelEvaluation;
    std::optional<bool> enableRateLimitingOnPublishDataset;
    std::optional<std::uint32_t> rateLimitPublishDataWindowSeconds;
    std::optional<std::uint32_t> rateLimitPublishDataNumPerWindow;
    std::string authenticationRootCertificatePem;
    EnclaveSpecificationV0 driverEnclaveSpecification;
    EnclaveSpecificationV0 pythonEnclaveSpecification;
    format_types::v0::FormatType matchingIdFormat = format_types::v0::FormatType::STRING;
    std::optional<format_types::v0::HashingAlgorithm> hashMatchingIdWith;
    bool operator==(const CreateFieldsV1&) const = default;
};
ZRC_JSON_FIELDS_TYPE(CreateFieldsV1);

// The computation record a payload creates: every shared member moves; the rate limits left
// out take their defaults, each on its own.
void move_into(CreateFieldsV0&& from, ComputeFieldsV0& to);
void move_into(CreateFieldsV1&& from, ComputeFieldsV1& to);

}  // namespace zrc::lookalike_media::shared
