#pragma once
// The records of media insights rooms that several computation versions share: the computation
// records (the member "compute" of a room document, in zrc/media/records.hpp, as Audience Builder
// rooms have them too) and the creation payloads. Records that
// differ only by their name in reader errors are one set of fields, named per version through
// json::Named (see the versions' version.hpp).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "zrc/format_types/format_types.hpp"
#include "zrc/media/records.hpp"

namespace zrc::media_insights::shared {

// A version's record names in reader errors.
struct RecordNames {
    std::string_view compute;  // "MediaInsightsComputeV1"
    std::string_view create;   // "CreateMediaInsightsV1"
};

using media::ComputeFieldsV0;
using media::ComputeFieldsV2;
using media::DEFAULT_PUBLISH_WINDOW_SECONDS;
using media::DEFAULT_PUBLISHES_PER_WINDOW;
using media::Emails;
using media::EnclaveSpecificationV0;
using media::ModelEvaluationConfig;
using media::move_into;

// The creation payload of v0 (21 members).
struct CreateFieldsV0 {
    std::string id;
    std::string name;
    std::string mainPublisherEmail;
    std::string mainAdvertiserEmail;
    Emails publisherEmails;
    Emails advertiserEmails;
    Emails observerEmails;
    Emails agencyEmails;
    bool enableDebugMode = false;
    bool enableInsights = false;
    bool enableLookalike = false;
    bool enableRetargeting = false;
    std::optional<ModelEvaluationConfig> modelEvaluation;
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

// v1 (22): v0's with hideAbsoluteValuesFromInsights after enableRetargeting.
struct CreateFieldsV1 {
    std::string id;
    std::string name;
    std::string mainPublisherEmail;
    std::string mainAdvertiserEmail;
    Emails publisherEmails;
    Emails advertiserEmails;
    Emails observerEmails;
    Emails agencyEmails;
    bool enableDebugMode = false;
    bool enableInsights = false;
    bool enableLookalike = false;
    bool enableRetargeting = false;
    bool hideAbsoluteValuesFromInsights = false;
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

// v2 (25): v1's with dataPartnerEmails after agencyEmails, enableDataPartner after
// enableRetargeting and enableAdvertiserAudienceDownload after the rate limits.
struct CreateFieldsV2 {
    std::string id;
    std::string name;
    std::string mainPublisherEmail;
    std::string mainAdvertiserEmail;
    Emails publisherEmails;
    Emails advertiserEmails;
    Emails observerEmails;
    Emails agencyEmails;
    std::optional<Emails> dataPartnerEmails;
    bool enableDebugMode = false;
    bool enableInsights = false;
    bool enableLookalike = false;
    bool enableRetargeting = false;
    bool enableDataPartner = false;
    bool hideAbsoluteValuesFromInsights = false;
    std::optional<ModelEvaluationConfig> modelEvaluation;
    std::optional<bool> enableRateLimitingOnPublishDataset;
    std::optional<std::uint32_t> rateLimitPublishDataWindowSeconds;
    std::optional<std::uint32_t> rateLimitPublishDataNumPerWindow;
    std::optional<bool> enableAdvertiserAudienceDownload;
    std::string authenticationRootCertificatePem;
    EnclaveSpecificationV0 driverEnclaveSpecification;
    EnclaveSpecificationV0 pythonEnclaveSpecification;
    format_types::v0::FormatType matchingIdFormat = format_types::v0::FormatType::STRING;
    std::optional<format_types::v0::HashingAlgorithm> hashMatchingIdWith;
    bool operator==(const CreateFieldsV2&) const = default;
};
ZRC_JSON_FIELDS_TYPE(CreateFieldsV2);

// v3 to v5 (26): v2's with enableExclusionTargeting after hideAbsoluteValuesFromInsights.
struct CreateFieldsV3 {
    std::string id;
    std::string name;
    std::string mainPublisherEmail;
    std::string mainAdvertiserEmail;
    Emails publisherEmails;
    Emails advertiserEmails;
    Emails observerEmails;
    Emails agencyEmails;
    std::optional<Emails> dataPartnerEmails;
    bool enableDebugMode = false;
    bool enableInsights = false;
    bool enableLookalike = false;
    bool enableRetargeting = false;
    bool enableDataPartner = false;
    bool hideAbsoluteValuesFromInsights = false;
    bool enableExclusionTargeting = false;
    std::optional<ModelEvaluationConfig> modelEvaluation;
    std::optional<bool> enableRateLimitingOnPublishDataset;
    std::optional<std::uint32_t> rateLimitPublishDataWindowSeconds;
    std::optional<std::uint32_t> rateLimitPublishDataNumPerWindow;
    std::optional<bool> enableAdvertiserAudienceDownload;
    std::string authenticationRootCertificatePem;
    EnclaveSpecificationV0 driverEnclaveSpecification;
    EnclaveSpecificationV0 pythonEnclaveSpecification;
    format_types::v0::FormatType matchingIdFormat = format_types::v0::FormatType::STRING;
    std::optional<format_types::v0::HashingAlgorithm> hashMatchingIdWith;
    bool operator==(const CreateFieldsV3&) const = default;
};
ZRC_JSON_FIELDS_TYPE(CreateFieldsV3);

}  // namespace zrc::media_insights::shared
