#pragma once
// Requests to a lookalike media room, {"<kind>": {members}}: publishing the room, fetching it,
// publishing, withdrawing and listing its datasets, and running its computations. Each kind
// compiles into one driver request carrying the caller's user authentication.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/json.hpp"
#include "messages/rnx/rnx.hpp"
#include "wire/message.hpp"
#include "zrc/lookalike_media/data_room/data_room.hpp"
#include "zrc/media/request.hpp"
#include "zrc/versioned/dispatch.hpp"

namespace zrc::lookalike_media::request {

// The audience a "getLookalikeAudience" request asks for: the parameter "requested_audience.json".
struct RequestedAudiencePayload {
    std::string audienceType;
    float reach = 0;
    bool operator==(const RequestedAudiencePayload&) const = default;
};
ZRC_JSON_TYPE(RequestedAudiencePayload);

// The member lists of the kinds: the media rooms' own (zrc/media/request.hpp) and the room's
// document and audience.
using PublishDataRoom = media::request::PublishRoom<data_room::LookalikeMediaDataRoom>;
using media::request::Computation;
using media::request::DataRoomId;
using media::request::Dataset;
using LookalikeAudience = media::request::AudienceRequest<RequestedAudiencePayload>;

// The 25 kinds, in declaration order (the order the reader's errors list them in).
struct LookalikeMediaRequest
    : std::variant<PublishDataRoom, DataRoomId, Dataset, Dataset, DataRoomId, DataRoomId, DataRoomId, DataRoomId,
                   DataRoomId, DataRoomId, Computation, Computation, Dataset, Dataset, Dataset, Dataset, DataRoomId,
                   Computation, Computation, Computation, LookalikeAudience, Computation, Computation, Computation,
                   Computation>,
      versioned::JsonText<LookalikeMediaRequest> {
    using variant::variant;
};
ZRC_JSON_TYPE(LookalikeMediaRequest);

// What the request's kind asks of the driver, and of which leaf or node.
const media::request::Kind& kind_of(const LookalikeMediaRequest& request);

// The length-delimited RnxRequest of the request TEXT with the length-delimited USER_AUTH.
// Throws error::CompileError; a bad request is reported before a bad user authentication.
wire::Bytes compile_serialized(std::string_view text, std::span<const std::uint8_t> user_auth);

}  // namespace zrc::lookalike_media::request
