#pragma once
// The driver's answers to the requests of every media room kind, decoded into JSON:
// {"<kind>": {...}} with the new room's id, the room fetched (proven to compile into the room the
// enclave holds), the hashes of the published datasets, or the job of a computation.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "json/source.hpp"
#include "json/writer.hpp"
#include "messages/rnx/rnx.hpp"
#include "wire/message.hpp"
#include "zrc/error/convert.hpp"
#include "zrc/media/request.hpp"

namespace zrc::media::answers {

// The published datasets' members of a media insights room's answer, {member, leaf} in the
// answer's order; a lookalike media room's answer has the same.
inline constexpr std::pair<std::string_view, std::string_view> PUBLISHED[] = {
    {"advertiserDatasetHashHex", "audiences"},
    {"publisherDatasetHashHex", "matching"},
    {"demographicsDatasetHashHex", "demographics"},
    {"segmentsDatasetHashHex", "segments"},
    {"embeddingsDatasetHashHex", "embeddings"},
};

namespace rnx = kelvo_rnx_driver_api::proto::rnx;

// The answer in the length-delimited RnxResponse BYTES; one without an arm, or the driver's
// failure text, fails. Throws error::CompileError.
rnx::rnx_response::RnxResponse decode(std::span<const std::uint8_t> bytes);
// Whether ANSWER has the arm ACTION expects.
bool expected(request::Action action, const rnx::rnx_response::RnxResponse& answer);
// The driver's refusal of a new room as one line: its message, then each field it points at.
std::string flatten_validation_error(const rnx::DataRoomValidationError& error);
// "dataRoomId": the new room's id; fails with the driver's refusal.
void write_created(json::Writer& w, const rnx::CreateDataRoomResponse& answer);
// One member per leaf of LEAVES ({member, leaf}): the hash of the leaf's last published dataset,
// or null.
void write_published(json::Writer& w, const rnx::RetrievePublishedDatasetsResponse& answer,
                     std::span<const std::pair<std::string_view, std::string_view>> leaves);

// "dataRoom": the room fetched, read as a ROOM document from its high-level representation,
// which must compile (by COMPILE) into exactly the room the enclave holds; KIND names the room
// kind in the refusal. Throws error::CompileError.
template <class Room, class Compile>
void write_retrieved(json::Writer& w, const rnx::RetrieveDataRoomResponse& answer, std::string_view kind,
                     Compile&& compile) {
    if (!answer.data_room) throw error::CompileError("data_room not set");
    if (!answer.high_level_representation)
        throw error::CompileError("High-level representation not set in DAV, cannot interpret as Media DAV");
    Room room;
    try {
        room = Room::from_json(*answer.high_level_representation);
    } catch (const json::Error& e) {
        throw error::from(e);
    }
    const auto recompiled = compile(room);
    if (recompiled != *answer.data_room) {
        throw error::CompileError("The recompiled " + std::string(kind) +
                                  " DAV representation did not reproduce, verification failed\nGot:\n" +
                                  wire::debug_pretty(*answer.data_room) + "\nRecompiled:\n" +
                                  wire::debug_pretty(recompiled));
    }
    w.plain_key("dataRoom");
    json_write(w, room);
}

// What tells one room kind's answers from another's: the answer's name in the refusal of an
// answer of another kind than the request expects ("MediaResponse"), the published datasets'
// members ({member, leaf}), and the room kind's name in the refusal of a fetched room
// ("Media").
struct Answers {
    std::string_view response;
    std::span<const std::pair<std::string_view, std::string_view>> published;
    std::string_view room;
};
// The answers of media insights and lookalike media rooms.
inline constexpr Answers MEDIA = {"MediaResponse", PUBLISHED, "Media"};
// Writes "dataRoom" from a fetched room's answer (write_retrieved of the room kind's document).
using RetrievedWriter = json::FunctionRef<void(json::Writer&, const rnx::RetrieveDataRoomResponse&)>;

// The answer to a request of KIND in the length-delimited RnxResponse BYTES, as compact JSON: a
// computation's answer names the kind's target as its compute node. Throws error::CompileError.
std::string decompile(const request::Kind& kind, std::span<const std::uint8_t> bytes, const Answers& answers,
                      RetrievedWriter write_retrieved);
// The same for a room kind whose document is a ROOM, compiled by COMPILE_ROOM.
template <class Room, kelvo_data_room_api::proto::data_room::DataRoom (*CompileRoom)(const Room&)>
std::string decompile(const request::Kind& kind, std::span<const std::uint8_t> bytes, const Answers& answers) {
    return decompile(kind, bytes, answers, [&answers](json::Writer& w, const rnx::RetrieveDataRoomResponse& answer) {
        write_retrieved<Room>(w, answer, answers.room, CompileRoom);
    });
}

}  // namespace zrc::media::answers
