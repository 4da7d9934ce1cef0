#pragma once
// What the requests to every media room kind share, {"<kind>": {members}}: the member lists of
// publishing the room, fetching it, publishing, withdrawing and listing its datasets, and running
// its computations, what each kind asks of the driver, and the driver requests they compile into,
// each carrying the caller's user authentication.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/json.hpp"
#include "messages/data_room/data_room.hpp"
#include "messages/rnx/rnx.hpp"
#include "wire/message.hpp"
#include "zrc/versioned/dispatch.hpp"

namespace zrc::media::request {

// Publishing a media room whose document is a ROOM: the member list of every media room kind.
template <class Room>
struct PublishRoom {
    Room dataRoom;
    bool showOrganizationLogo = false;
    bool requirePassword = false;
    bool operator==(const PublishRoom&) const = default;
};

// The member lists of the other kinds.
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
// A computation run for the audience it asks for, PAYLOAD: the room kind's audience record.
template <class Payload>
struct AudienceRequest {
    std::string dataRoomIdHex;
    std::string scopeIdHex;
    Payload requestedAudience;
    bool operator==(const AudienceRequest&) const = default;
};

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
    std::string_view name;    // in the reader's errors: the key capitalised
    Action action;
    std::string_view target;  // the leaf or compute node, where the action has one
};

// A kind's key given as a template argument, kept with its name (the key capitalised).
template <std::size_t N>
struct Key {
    char key[N]{};
    char name[N]{};
    consteval Key(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) key[i] = name[i] = text[i];
        if (name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
    }
};
// The kind of key K asking ACTION of TARGET: kind<"computeInsights">(Action::execute, "compute_insights").
template <Key K>
constexpr Kind kind(Action action, std::string_view target = {}) {
    return {{K.key, sizeof K.key - 1}, {K.name, sizeof K.name - 1}, action, target};
}

// The request publishing the room of R (a kind's publishing record: its room document and the two
// settings) as a room of KIND (the driver's number for a room kind), compiled by COMPILE; the
// document travels as written, as the room's high-level representation. Throws
// error::CompileError.
template <class Publish, class Compile>
kelvo_rnx_driver_api::proto::rnx::CreateDataRoomRequest publish_request(const Publish& r, std::int32_t kind,
                                                                        Compile&& compile) {
    kelvo_rnx_driver_api::proto::rnx::CreateDataRoomRequest out;
    out.data_room = compile(r.dataRoom);
    out.high_level_representation = wire::to_bytes(versioned::write_or_throw(r.dataRoom));
    out.creation_settings = wire::encode_length_delimited(kelvo_rnx_driver_api::proto::rnx::CreationRequestSettings{
        .visibility = 0,
        .show_organization_logo = r.showOrganizationLogo,
        .require_password = r.requirePassword,
        .data_room_kind = kind,
    });
    return out;
}

// The bytes a member ending in Hex spells. Throws error::CompileError.
wire::Bytes decode_hex(std::string_view text);

// The driver requests of the kinds every media room has: retrieving the room or its published
// datasets, or withdrawing the dataset of LEAF, by ACTION; publishing a dataset to LEAF (its
// members decoded hash, room, key, scope: the first bad one is reported). Throw
// error::CompileError.
kelvo_rnx_driver_api::proto::rnx::rnx_request::RnxRequest compile_room_id(Action action, std::string_view leaf,
                                                                          const DataRoomId& r);
kelvo_rnx_driver_api::proto::rnx::PublishDatasetRequest compile_dataset(std::string_view leaf, const Dataset& r);
// Running the compute node NODE of the room in the scope, without parameters; the room's id is
// decoded before the scope's.
kelvo_rnx_driver_api::proto::rnx::ExecuteComputeRequest compile_execution(std::string_view node,
                                                                          std::string_view data_room_id_hex,
                                                                          std::string_view scope_id_hex);

// Running the compute node NODE of the room in the scope with the audience R asks for, as the
// parameter "requested_audience.json".
template <class Payload>
kelvo_rnx_driver_api::proto::rnx::ExecuteComputeRequest compile_audience(std::string_view node,
                                                                         const AudienceRequest<Payload>& r) {
    auto out = compile_execution(node, r.dataRoomIdHex, r.scopeIdHex);
    out.parameters.emplace("requested_audience.json", json::to_bytes(r.requestedAudience));
    return out;
}

// The driver request of each kind of a media room whose document is a ROOM, published as a room of
// ROOM_KIND (the driver's number for a room kind) compiled by COMPILE_ROOM, for a request of KIND
// (a Kind, or a room kind's Kind that says more). A room kind whose computations compile
// otherwise replaces the operators of Computation and AudienceRequest.
template <class Room, std::int32_t RoomKind,
          kelvo_data_room_api::proto::data_room::DataRoom (*CompileRoom)(const Room&), class K = Kind>
struct KindCompiler {
    const K& kind;

    kelvo_rnx_driver_api::proto::rnx::rnx_request::RnxRequest operator()(const PublishRoom<Room>& r) const {
        return publish_request(r, RoomKind, CompileRoom);
    }
    kelvo_rnx_driver_api::proto::rnx::rnx_request::RnxRequest operator()(const DataRoomId& r) const {
        return compile_room_id(kind.action, kind.target, r);
    }
    kelvo_rnx_driver_api::proto::rnx::rnx_request::RnxRequest operator()(const Dataset& r) const {
        return compile_dataset(kind.target, r);
    }
    kelvo_rnx_driver_api::proto::rnx::rnx_request::RnxRequest operator()(const Computation& r) const {
        return compile_execution(kind.target, r.dataRoomIdHex, r.scopeIdHex);
    }
    template <class Payload>
    kelvo_rnx_driver_api::proto::rnx::rnx_request::RnxRequest operator()(const AudienceRequest<Payload>& r) const {
        return compile_audience(kind.target, r);
    }
};

// The length-delimited RnxRequest of REQUEST with the length-delimited USER_AUTH. Throws
// error::CompileError.
wire::Bytes with_user_auth(kelvo_rnx_driver_api::proto::rnx::rnx_request::RnxRequest request,
                           std::span<const std::uint8_t> user_auth);

// The length-delimited RnxRequest of the request TEXT, a room kind's REQUEST read under NESTING
// and compiled by COMPILER (made from the request's kind_of), with the length-delimited
// USER_AUTH. Throws error::CompileError; a bad request is reported before a bad user
// authentication.
template <class Request, class Compiler>
wire::Bytes compile_serialized(std::string_view text, std::span<const std::uint8_t> user_auth,
                               json::Nesting nesting = {}) {
    const auto request = versioned::read_or_throw<Request>(text, nesting);
    const auto& alternatives = static_cast<const typename Request::variant&>(request);
    return with_user_auth(std::visit(Compiler{kind_of(request)}, alternatives), user_auth);
}

}  // namespace zrc::media::request
