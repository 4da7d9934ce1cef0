#pragma once
// The enclave specification of data lab records: the enclave's id, its attestation specification
// and the worker protocol it speaks. Every data lab creation and computation record carries two,
// the driver's and the Python worker's; the enclave specification update reads them alone.
#include <cstdint>
#include <string>
#include <string_view>

#include "json/json.hpp"

namespace zrc::data_lab::shared {

struct EnclaveSpecification {
    std::string id;
    // Standard base64 of a length-delimited AttestationSpecification; kept as read, decoded only
    // when a data lab compiles.
    std::string attestationProtoBase64;
    std::uint32_t workerProtocol = 0;
    bool operator==(const EnclaveSpecification&) const = default;

    // One record; only whitespace may follow it. Throws json::Error.
    static EnclaveSpecification from_json(std::string_view text);
    // Throws json::Error.
    static EnclaveSpecification from_json_value(const json::Value& value);
    std::string to_json() const;
};
ZRC_JSON_TYPE(EnclaveSpecification);

}  // namespace zrc::data_lab::shared
