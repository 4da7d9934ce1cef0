#include "zrc/data_science/shared/enclave_specification.hpp"

#include <utility>

#include "codec/base64.hpp"
#include "json/schema.hpp"
#include "wire/message.hpp"
#include "zrc/error/error.hpp"

namespace zrc::data_science::shared {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace at = kelvo_attestation_api::proto::attestation;

ZRC_JSON_DEFINE(EnclaveSpecification,
                json::record("EnclaveSpecification", json::field("id", &EnclaveSpecification::id),
                             json::field("attestationProtoBase64", &EnclaveSpecification::attestationProtoBase64),
                             json::field("workerProtocol", &EnclaveSpecification::workerProtocol)));

void add_enclave_specification_configuration_elements(EnclaveSpecification specification,
                                                      elements::Writer& elements,
                                                      EnclaveSpecificationContexts& contexts) {
    wire::Bytes encoded;
    try {
        encoded = codec::base64_decode(specification.attestationProtoBase64);
    } catch (const codec::Base64Error& e) {
        throw error::CompileError("Failed to decode base64 attestation spec '" + specification.id + "': " + e.text());
    }
    at::AttestationSpecification attestation;
    try {
        // Bytes after the delimited message are not part of the attestation specification.
        attestation = wire::decode_length_delimited<at::AttestationSpecification>(encoded);
    } catch (const wire::DecodeError& e) {
        throw error::CompileError("Failed to decode attestation spec '" + specification.id + "': " + e.text());
    }
    // Written as decoded, not as given: the element holds the attestation re-encoded, without what followed it.
    elements.add({specification.id, std::move(attestation)});
    contexts.insert_or_assign(std::move(specification.id), EnclaveSpecificationContext{specification.workerProtocol});
}

}  // namespace zrc::data_science::shared
