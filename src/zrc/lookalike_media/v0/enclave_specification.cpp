#include "zrc/lookalike_media/v0/enclave_specification.hpp"

#include "json/schema.hpp"

namespace zrc::lookalike_media::v0 {

ZRC_JSON_DEFINE(EnclaveSpecificationV0, json::record("EnclaveSpecificationV0",
    json::field("id", &EnclaveSpecificationV0::id),
    json::field("attestationProtoBase64", &EnclaveSpecificationV0::attestationProtoBase64),
    json::field("workerProtocol", &EnclaveSpecificationV0::workerProtocol)));

}  // namespace zrc::lookalike_media::v0
