#pragma once
// The records every Audience Builder computation version shares: the computation record (the
// member "compute" of a room document, 17 members alike in v0 to v7) and the creation payload
// (26 members in v0 and v1; v2 to v7 add "enableDropInvalidRows"). A version declares its records
// under its own names, and its creation payload with its member list (its descriptor's
// `creation`), so that only reader errors and that member tell the versions apart:
//
//     struct V2 : v2_shape::Shape<V2> {
//         static constexpr std::string_view key = "v2";
//         static constexpr shared::RecordNames names{"AbMediaComputeV2", "CreateAbMediaV2"};
//         static constexpr shared::Creation creation = ...;
//         using Compute = shared::ComputeOf<V2>;
//         using Create = shared::CreateOf<V2>;
//     };
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "zrc/format_types/format_types.hpp"
#include "zrc/media/records.hpp"

namespace zrc::ab_media::shared {

// A version's record names in reader errors.
struct RecordNames {
    std::string_view compute;  // "AbMediaComputeV1"
    std::string_view create;   // "CreateAbMediaV1"
};

using media::Emails;
using media::EnclaveSpecificationV0;
using media::ModelEvaluationConfig;

// The computation record is the 17-member media record of the media insights computations v2 to v5:
// the same members, order, defaults ("rateLimitPublishDataWindowSeconds" 604800 and
// "rateLimitPublishDataNumPerWindow" 10 when left out) and JSON form.
using ComputeFields = media::ComputeFields;
using media::DEFAULT_PUBLISH_WINDOW_SECONDS;
using media::DEFAULT_PUBLISHES_PER_WINDOW;

// The creation payload: every member of every version's, in their order (27). Nothing is
// defaulted but "enableDropInvalidRows", true when left out (and in the versions without it): an
// unset optional member stays distinct from every value, for creation to tell unset from false.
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
    bool operator==(const CreateFields&) const = default;
};

// The member lists of CreateFields, named by the version that brought them.
enum class CreateMembers : std::uint8_t {
    v0,  // 26: v0 and v1
    v2,  // 27 (v2 to v7): and "enableDropInvalidRows" after "enableRuleBasedAudiences"
};
ZRC_MEDIA_MEMBER_LISTS(CreateMembers, CreateFields);

// How a version creates its rooms (shared/create.hpp) besides its feature names (its descriptor's
// `features`): from v2 on, rooms whose tables are validated. The payload has
// "enableDropInvalidRows", and the room's requirements support dropping invalid rows.
struct Creation {
    bool validated_tables = false;
};

// A version's records under the version's names; its creation payload has "enableDropInvalidRows"
// where its rooms' tables are validated.
template <class Version>
using ComputeOf = media::Record<ComputeFields, media::ComputeMembers::v2, Version, &RecordNames::compute>;
template <class Version>
using CreateOf = media::Record<CreateFields, Version::creation.validated_tables ? CreateMembers::v2 : CreateMembers::v0,
                               Version, &RecordNames::create>;

}  // namespace zrc::ab_media::shared
