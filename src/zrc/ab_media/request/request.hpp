#pragma once
// Requests to an Audience Builder room, {"<kind>": {members}}: publishing the room, fetching it,
// publishing, withdrawing and listing its datasets, and running its computations, some of them
// on the audiences the request carries. Each kind compiles into one driver request carrying the
// caller's user authentication.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/json.hpp"
#include "messages/rnx/rnx.hpp"
#include "zrc/ab_media/data_room/data_room.hpp"
#include "zrc/ab_media/request/audience_payload.hpp"
#include "zrc/media/request.hpp"

namespace zrc::ab_media::request {

// The member lists of the kinds: the media rooms' own (zrc/media/request.hpp) and the room's
// document and its audience computations.
using PublishDataRoom = media::request::PublishRoom<data_room::AbMediaDav>;
using media::request::Computation;
using media::request::DataRoomId;
using media::request::Dataset;
struct AudienceComputation {
    std::string dataRoomIdHex;
    std::string scopeIdHex;
    RequestedAudiencePayload generateAudience;
    bool operator==(const AudienceComputation&) const = default;
};
struct LookalikeComputation {
    std::string dataRoomIdHex;
    std::string scopeIdHex;
    RequestedAudiencePayload generateAudience;
    RequestedAudiencePayload lalAudience;
    bool operator==(const LookalikeComputation&) const = default;
};

// The 38 kinds, in declaration order (the order the reader's errors list them in).
struct AbMediaRequest
    : std::variant<PublishDataRoom, DataRoomId, Dataset, DataRoomId, Dataset, DataRoomId, Dataset, DataRoomId, Dataset,
                   DataRoomId, Dataset, DataRoomId, Dataset, DataRoomId, DataRoomId, Computation, Computation,
                   Computation, Computation, Computation, AudienceComputation, Computation, AudienceComputation,
                   AudienceComputation, LookalikeComputation, LookalikeComputation, Computation, Computation,
                   Computation, Computation, AudienceComputation, LookalikeComputation, AudienceComputation,
                   AudienceComputation, LookalikeComputation, LookalikeComputation, Computation, Computation> {
    using variant::variant;

    // Reads one request; only whitespace may follow it. Arrays and objects nest 128 deep, not
    // counting the values of unknown keys, which are skipped at any depth. Throws json::Error.
    static AbMediaRequest from_json(std::string_view text);
};
ZRC_JSON_TYPE(AbMediaRequest);

// What a kind asks of the driver: the media rooms' actions.
using media::request::Action;

// How a computation's node is named from the kind's target.
enum class Node : std::uint8_t {
    target,             // the target itself
    validation_report,  // the validation report of the target leaf
    env_report,         // the report of the target Python environment
};

// A media room's kind, with how its computation's node is named.
struct Kind : media::request::Kind {
    Node node = Node::target;
};
const Kind& kind_of(const AbMediaRequest& request);

// The compute node a computation kind runs.
std::string compute_node_name(const Kind& kind);

// The payload as the content of a computation parameter: compact JSON. Throws error::CompileError.
std::string payload_json(const RequestedAudiencePayload& payload);

// The request that runs NODE with the audience payloads given (each the parameter
// "generate_audience.json" or "lal_audience.json"). Throws error::CompileError.
kelvo_rnx_driver_api::proto::rnx::ExecuteComputeRequest mk_compute_request(std::string_view node,
                                                                          std::string_view data_room_id_hex,
                                                                          std::string_view scope_id_hex,
                                                                          const RequestedAudiencePayload* generate,
                                                                          const RequestedAudiencePayload* lal);

// The length-delimited RnxRequest of the request TEXT with the length-delimited USER_AUTH.
// Throws error::CompileError; a bad request is reported before a bad user authentication.
wire::Bytes compile_serialized(std::string_view text, std::span<const std::uint8_t> user_auth);

}  // namespace zrc::ab_media::request
