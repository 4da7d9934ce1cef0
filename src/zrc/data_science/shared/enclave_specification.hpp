#pragma once
// Enclave specifications: the enclaves a data science room trusts, and the worker protocol each
// speaks. The same record serves every data science version.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "messages/data_room/data_room.hpp"
#include "zrc/elements/writer.hpp"

namespace zrc::data_science::shared {

struct EnclaveSpecification {
    std::string id;
    // Standard base64 of a length-delimited AttestationSpecification. Kept as read; decoded only
    // when the room is compiled.
    std::string attestationProtoBase64;
    std::uint32_t workerProtocol = 0;
    bool operator==(const EnclaveSpecification&) const = default;
};

ZRC_JSON_TYPE(EnclaveSpecification);

// What node compilation needs of a specification.
struct EnclaveSpecificationContext {
    std::uint32_t workerProtocol = 0;
    bool operator==(const EnclaveSpecificationContext&) const = default;
};

// The specifications known to a compilation, by id.
using EnclaveSpecificationContexts = std::map<std::string, EnclaveSpecificationContext, std::less<>>;

// Appends the attestation-specification element of SPECIFICATION to ELEMENTS and records its
// worker protocol in CONTEXTS (replacing an entry of the same id). Throws error::CompileError when
// the attestation specification does not decode; ELEMENTS and CONTEXTS are then unchanged.
void add_enclave_specification_configuration_elements(EnclaveSpecification specification, elements::Writer& elements,
                                                      EnclaveSpecificationContexts& contexts);

}  // namespace zrc::data_science::shared
