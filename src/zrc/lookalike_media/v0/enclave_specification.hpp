#pragma once
// The enclave specification of media room records (lookalike media, media insights, Audience
// Builder): the enclave's id, its attestation specification and the worker protocol it speaks.
#include <cstdint>
#include <string>

#include "json/json.hpp"

namespace zrc::lookalike_media::v0 {

struct EnclaveSpecificationV0 {
    std::string id;
    // Standard base64 of a length-delimited AttestationSpecification; decoded when a room compiles.
    std::string attestationProtoBase64;
    std::uint32_t workerProtocol = 0;
    bool operator==(const EnclaveSpecificationV0&) const = default;
};
ZRC_JSON_TYPE(EnclaveSpecificationV0);

}  // namespace zrc::lookalike_media::v0
