#pragma once
// The driver's answers to media insights requests, decoded into JSON: {"<kind>": {...}} with the
// new room's id, the room fetched (proven to compile into the room the enclave holds), the
// hashes of the published datasets, or the job of a computation.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "json/source.hpp"
#include "json/writer.hpp"
#include "messages/data_room/data_room.hpp"
#include "zrc/media_insights/request/request.hpp"

namespace zrc::media_insights::response {

// Writes the member "dataRoom" of a fetched room from its high-level representation, after
// proving that it compiles into the room the enclave holds. Throws error::CompileError.
using RetrievedRoomWriter =
    json::FunctionRef<void(json::Writer&, const std::vector<std::uint8_t>& high_level_representation,
                           const kelvo_data_room_api::proto::data_room::DataRoom& retrieved)>;

// The answer to a request of KIND in the length-delimited RnxResponse RESPONSE, as compact JSON:
// the media rooms' one decoding, whose kinds each room kind names. Throws error::CompileError.
std::string decompile(const request::Kind& kind, std::span<const std::uint8_t> response, RetrievedRoomWriter retrieved);

// Fails with the verification text when RECOMPILED differs from RETRIEVED.
void require_reproduced(const kelvo_data_room_api::proto::data_room::DataRoom& retrieved,
                        const kelvo_data_room_api::proto::data_room::DataRoom& recompiled);

// The answer to the request TEXT in the length-delimited RnxResponse RESPONSE, as compact JSON.
// Throws error::CompileError.
std::string decompile_serialized(std::string_view text, std::span<const std::uint8_t> response);

}  // namespace zrc::media_insights::response
