#pragma once
// The records every Audience Builder computation version shares: the computation record (the
// member "compute" of a room document, 17 members alike in v0 to v7) and the creation payloads
// (26 members in v0 and v1; v2 to v7 add "enableDropInvalidRows"). A version declares its records
// as one of these field sets under its own names (json::Named), so that only reader errors tell
// the versions apart:
//
//     struct V2 {
//         static constexpr std::string_view key = "v2";
//         static constexpr shared::RecordNames names{"AbMediaComputeV2", "CreateAbMediaV2"};
//         using Compute = shared::ComputeOf<V2>;
//         using Create = shared::CreateOf<shared::CreateFieldsDropInvalidRows, V2>;
//     };
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "zrc/ab_media/v0/model_evaluation.hpp"
#include "zrc/format_types/format_types.hpp"
#include "zrc/media/records.hpp"

namespace zrc::ab_media::shared {

// A version's record names in reader errors.
struct RecordNames {
    std::string_view compute;  // "AbMediaComputeV1"
    std::string_view create;   // "CreateAbMediaV1"
};

using Emails = std::vector<std::string>;
using media::EnclaveSpecificationV0;
using v0::ModelEvaluationConfig;

// The computation record is the 17-member media record of the media insights computations v2 to v5:
// the same members, order, defaults ("rateLimitPublishDataWindowSeconds" 604800 and
// "rateLimitPublishDataNumPerWindow" 10 when left out) and JSON form.
using ComputeFields = media::ComputeFields;
using media::DEFAULT_PUBLISH_WINDOW_SECONDS;
using media::DEFAULT_PUBLISHES_PER_WINDOW;

// The creation payload of v0 and v1 (26 members). Nothing is defaulted here: an unset optional
// member stays distinct from every value, for creation to tell unset from false.
struct CreateFields {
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
    bool enableLookalikeAudiences = false;
    bool enableRemarketing = false;
    bool enableDataPartner = false;
    bool enableHideAbsoluteValuesFromInsights = false;
    bool enableRuleBasedAudiences = false;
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
    bool operator==(const CreateFields&) const = default;
};
ZRC_JSON_FIELDS_TYPE(CreateFields);

// The creation payload of v2 to v7 (27 members): v0's with "enableDropInvalidRows" after
// "enableRuleBasedAudiences", true when left out.
struct CreateFieldsDropInvalidRows {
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
    bool enableLookalikeAudiences = false;
    bool enableRemarketing = false;
    bool enableDataPartner = false;
    bool enableHideAbsoluteValuesFromInsights = false;
    bool enableRuleBasedAudiences = false;
    bool enableDropInvalidRows = true;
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
    bool operator==(const CreateFieldsDropInvalidRows&) const = default;
};
ZRC_JSON_FIELDS_TYPE(CreateFieldsDropInvalidRows);

// A version's record of FIELDS under the version's name for it.
template <class Version>
using ComputeOf = media::Record<ComputeFields, media::ComputeMembers::v2, Version, &RecordNames::compute>;
template <class Fields, class Version>
using CreateOf = json::Named<Fields, Version, &RecordNames::create>;

}  // namespace zrc::ab_media::shared
