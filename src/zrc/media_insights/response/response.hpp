#pragma once
// The driver's answers to media insights requests, decoded into JSON: {"<kind>": {...}} with the
// new room's id, the room fetched (proven to compile into the room the enclave holds), the
// hashes of the published datasets, or the job of a computation.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "json/writer.hpp"
#include "messages/rnx/rnx.hpp"
#include "zrc/media_insights/request/request.hpp"

namespace zrc::media_insights::response {

// The answer to the request TEXT in the length-delimited RnxResponse RESPONSE, as compact JSON.
// Throws error::CompileError.
std::string decompile_serialized(std::string_view text, std::span<const std::uint8_t> response);

// The pieces of a media room's answers (media insights and Audience Builder rooms alike).
namespace answers {

namespace rnx = kelvo_rnx_driver_api::proto::rnx;

// The answer in the length-delimited RnxResponse BYTES; one without an arm, or the driver's
// failure text, fails. Throws error::CompileError.
rnx::rnx_response::RnxResponse decode(std::span<const std::uint8_t> bytes);
// Whether ANSWER has the arm ACTION expects.
bool expected(request::Action action, const rnx::rnx_response::RnxResponse& answer);
// "dataRoomId": the new room's id; fails with the driver's refusal.
void write_created(json::Writer& w, const rnx::CreateDataRoomResponse& answer);
// One member per leaf of LEAVES ({member, leaf}): the hash of the leaf's last published dataset,
// or null.
void write_published(json::Writer& w, const rnx::RetrievePublishedDatasetsResponse& answer,
                     std::span<const std::pair<std::string_view, std::string_view>> leaves);

}  // namespace answers

}  // namespace zrc::media_insights::response
