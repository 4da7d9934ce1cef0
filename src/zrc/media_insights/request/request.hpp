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
#include "wire/message.hpp"
#include "zrc/media/request.hpp"
#include "zrc/media_insights/data_room/data_room.hpp"
#include "zrc/versioned/dispatch.hpp"

namespace zrc::media_insights::request {

// The audience whose users a user-list computation writes: its parameter "requested_audience.json"
// (a reach without a value written as null).
struct RequestedAudiencePayload {
    std::string audience_type;
    std::string activation_type;
    std::optional<float> reach;
    bool operator==(const RequestedAudiencePayload&) const = default;
};
ZRC_JSON_TYPE(RequestedAudiencePayload);

// The five member lists of the kinds: the media rooms' own (zrc/media/request.hpp) and the
// room's document and audience.
using media::request::AudienceRequest;
using media::request::Computation;
using media::request::DataRoomId;
using media::request::Dataset;
using PublishDataRoom = media::request::PublishRoom<data_room::MediaInsightsDav>;
using AudienceList = AudienceRequest<RequestedAudiencePayload>;

// The 24 kinds, in declaration order (the order the reader's errors list them in).
struct MediaInsightsRequest
    : std::variant<PublishDataRoom, DataRoomId, Dataset, Dataset, DataRoomId, DataRoomId, DataRoomId, DataRoomId,
                   DataRoomId, DataRoomId, Computation, Dataset, Dataset, Dataset, Dataset, DataRoomId, Computation,
                   Computation, AudienceList, AudienceList, Computation, Computation, Computation, Computation>,
      versioned::JsonText<MediaInsightsRequest> {
    using variant::variant;
};
ZRC_JSON_TYPE(MediaInsightsRequest);

// What the request's kind asks of the driver, and of which leaf or node.
const media::request::Kind& kind_of(const MediaInsightsRequest& request);

// The length-delimited RnxRequest of the request TEXT with the length-delimited USER_AUTH.
// Throws error::CompileError; a bad request is reported before a bad user authentication.
wire::Bytes compile_serialized(std::string_view text, std::span<const std::uint8_t> user_auth);

}  // namespace zrc::media_insights::request
