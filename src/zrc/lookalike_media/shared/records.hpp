#pragma once
// The records of lookalike media rooms: the legacy room records (documents v0 to v2), the
// computation records and the creation payloads of v3 rooms. The room and computation records are
// one superset of fields, the creation payloads another; a version reads and writes a member list
// of one, under its own name (see each version's version.hpp).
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

using media::DEFAULT_PUBLISH_WINDOW_SECONDS;
using media::DEFAULT_PUBLISHES_PER_WINDOW;
using media::Emails;
using media::EnclaveSpecificationV0;
// The model evaluations of computations v1 to v3 have the other media rooms' form.
using media::ModelEvaluationConfig;
using media::ModelEvaluationType;

// Every member of the legacy room records and the computation records: those every media room
// has (no lookalike record lists dataPartnerEmails) and lookalike's own.
struct RoomFields : media::ComputeFields {
    // Carried and written back; no compiler reads the four of them (legacy rooms).
    bool enableDownloadByPublisher = false;
    bool enableDownloadByAdvertiser = false;
    bool enableDownloadByAgency = false;
    bool enableOverlapInsights = false;
    // The legacy rooms' permission switches.
    bool enableAuditLogRetrieval = false;
    bool enableDevComputations = false;
    // Handed to the scripts; the room's debug nodes follow its features (computations v1 on).
    bool enableDebugMode = false;
    bool operator==(const RoomFields&) const = default;
};

// The member lists of RoomFields.
enum class RoomMembers : std::uint8_t {
    legacy,      // 19, the legacy rooms v0 to v2: no rate limits or model evaluation, the six switches
    compute_v0,  // 15: no switches, no model evaluation
    compute_v1,  // 17, computations v1 to v3: and enableDebugMode and modelEvaluation
};
ZRC_MEDIA_MEMBER_LISTS(RoomMembers, RoomFields);

// Every member of the creation payloads of computations (20, those of v1 to v3).
struct CreateFields {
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
    bool operator==(const CreateFields&) const = default;
};

// The member lists of CreateFields.
enum class CreateMembers : std::uint8_t {
    v0,  // 18: no enableDebugMode or modelEvaluation
    v1,  // 20 (v1 to v3): and those two after enableDevComputations
};
ZRC_MEDIA_MEMBER_LISTS(CreateMembers, CreateFields);

// A version's records: the members of LIST under the version's name for them.
template <RoomMembers List, class Version>
using RoomOf = media::Record<RoomFields, List, Version, &RecordNames::room>;
template <RoomMembers List, class Version>
using ComputeOf = media::Record<RoomFields, List, Version, &RecordNames::compute>;
template <CreateMembers List, class Version>
using CreateOf = media::Record<CreateFields, List, Version, &RecordNames::create>;

}  // namespace zrc::lookalike_media::shared
