#pragma once
// The driver's answers to lookalike media requests, decoded into JSON: {"<kind>": {...}} with the
// new room's id, the room fetched (proven to compile into the room the enclave holds), the
// hashes of the published datasets, or the job of a computation.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zrc::lookalike_media::response {

// The answer to the request TEXT in the length-delimited RnxResponse RESPONSE, as compact JSON.
// Throws error::CompileError.
std::string decompile_serialized(std::string_view text, std::span<const std::uint8_t> response);

}  // namespace zrc::lookalike_media::response
