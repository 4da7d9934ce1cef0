#pragma once
// Requests to a media insights room, {"<kind>": {members}}: publishing the room, fetching it,
// publishing, withdrawing and listing its datasets, and running its computations. Each kind
// compiles into one driver request carrying the caller's user authentication.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/json.hpp"
#include "messages/rnx/rnx.hpp"
#include "zrc/media_insights/data_room/data_room.hpp"

namespace zrc::media_insights::request {

// The audience whose users a user-list computation writes: its parameter "requested_audience.json".
struct RequestedAudiencePayload {
    std::string audience_type;
    std::string activation_type;
    std::optional<float> reach;
    bool operator==(const RequestedAudiencePayload&) const = default;

    // {"audience_type":...,"activation_type":...,"reach":...}; a reach without a value as null.
    std::string to_json() const;
};
ZRC_JSON_TYPE(RequestedAudiencePayload);

// The five member lists of the kinds.
struct PublishDataRoom {
    data_room::MediaInsightsDav dataRoom;
    bool showOrganizationLogo = false;
    bool requirePassword = false;
    bool operator==(const PublishDataRoom&) const = default;
};
struct DataRoomId {
    std::string dataRoomIdHex;
    bool operator==(const DataRoomId&) const = default;
};
struct Dataset {
    std::string dataRoomIdHex;
    std::string datasetHashHex;
    std::string encryptionKeyHex;
    std::string scopeIdHex;
    bool operator==(const Dataset&) const = default;
};
struct Computation {
    std::string dataRoomIdHex;
    std::string scopeIdHex;
    bool operator==(const Computation&) const = default;
};
struct AudienceList {
    std::string dataRoomIdHex;
    std::string scopeIdHex;
    RequestedAudiencePayload requestedAudience;
    bool operator==(const AudienceList&) const = default;
};

// The 24 kinds, in declaration order (the order the reader's errors list them in).
struct MediaInsightsRequest
    : std::variant<PublishDataRoom, DataRoomId, Dataset, Dataset, DataRoomId, DataRoomId, DataRoomId, DataRoomId,
                   DataRoomId, DataRoomId, Computation, Dataset, Dataset, Dataset, Dataset, DataRoomId, Computation,
                   Computation, AudienceList, AudienceList, Computation, Computation, Computation, Computation> {
    using variant::variant;

    // Reads one request; only whitespace may follow it. Throws json::Error.
    static MediaInsightsRequest from_json(std::string_view text);
};
ZRC_JSON_TYPE(MediaInsightsRequest);

// What a kind asks of the driver.
enum class Action : std::uint8_t {
    publish_room,       // CreateDataRoomRequest
    retrieve_room,      // RetrieveDataRoomRequest
    publish_dataset,    // PublishDatasetRequest on the kind's leaf
    unpublish_dataset,  // UnpublishDatasetRequest on the kind's leaf
    list_datasets,      // RetrievePublishedDatasetsRequest
    execute,            // ExecuteComputeRequest of the kind's node
};

struct Kind {
    std::string_view key;     // "publishAdvertiserDataset"
    Action action;
    std::string_view target;  // the leaf or compute node, where the action has one
};
const Kind& kind_of(const MediaInsightsRequest& request);

// The driver requests of the member lists every media room's requests share; the hexadecimal
// members are decoded in their order, so the first bad one is reported. Throw error::CompileError.
kelvo_rnx_driver_api::proto::rnx::rnx_request::RnxRequest compile_room_id(const Kind& kind, const DataRoomId& r);
kelvo_rnx_driver_api::proto::rnx::rnx_request::RnxRequest compile_dataset(const Kind& kind, const Dataset& r);
kelvo_rnx_driver_api::proto::rnx::ExecuteComputeRequest compile_execution(const Kind& kind, std::string_view data_room_id,
                                                                          std::string_view scope_id);
// The creation settings of a room of ROOM_KIND, length-delimited.
std::vector<std::uint8_t> creation_settings(bool show_organization_logo, bool require_password, std::int32_t room_kind);
// The length-delimited RnxRequest of KIND with the length-delimited USER_AUTH. Throws error::CompileError.
std::vector<std::uint8_t> with_user_auth(kelvo_rnx_driver_api::proto::rnx::rnx_request::RnxRequest kind,
                                         std::span<const std::uint8_t> user_auth);

// REQUEST as the driver request kind of its action. Throws error::CompileError.
kelvo_rnx_driver_api::proto::rnx::rnx_request::RnxRequest compile(const MediaInsightsRequest& request);

// The length-delimited RnxRequest of the request TEXT with the length-delimited USER_AUTH.
// Throws error::CompileError; a bad request is reported before a bad user authentication.
std::vector<std::uint8_t> compile_serialized(std::string_view text, std::span<const std::uint8_t> user_auth);

}  // namespace zrc::media_insights::request
