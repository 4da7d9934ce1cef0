#pragma once
// The records of media insights rooms: the computation records (the member "compute" of a room
// document, in zrc/media/records.hpp, as Audience Builder rooms have them too) and the creation
// payloads. Each is one superset of fields, of which a version reads and writes a member list,
// under its own name (see the versions' version.hpp).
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

using media::ComputeFields;
using media::ComputeMembers;
using media::DEFAULT_PUBLISH_WINDOW_SECONDS;
using media::DEFAULT_PUBLISHES_PER_WINDOW;
using media::Emails;
using media::EnclaveSpecificationV0;
using media::ModelEvaluationConfig;

// Every member of the creation payloads, in their written order (26, those of v3 to v5).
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
    bool operator==(const CreateFields&) const = default;
};

// The member lists of CreateFields, named by the version that brought them.
enum class CreateMembers : std::uint8_t {
    v0,  // 21: no data partners, hidden absolute values, audience download or exclusion
    v1,  // 22: and hideAbsoluteValuesFromInsights after enableRetargeting
    v2,  // 25: and dataPartnerEmails after agencyEmails, enableDataPartner after enableRetargeting,
         // enableAdvertiserAudienceDownload after the rate limits
    v3,  // 26 (v3 to v5): and enableExclusionTargeting after hideAbsoluteValuesFromInsights
};
ZRC_MEDIA_MEMBER_LISTS(CreateMembers, CreateFields);

// A version's records: the members of LIST under the version's name for them.
template <ComputeMembers List, class Version>
using ComputeOf = media::Record<ComputeFields, List, Version, &RecordNames::compute>;
template <CreateMembers List, class Version>
using CreateOf = media::Record<CreateFields, List, Version, &RecordNames::create>;

}  // namespace zrc::media_insights::shared
