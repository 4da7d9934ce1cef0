#include "zrc/data_lab/compiler/enclave_specification.hpp"

#include "json/schema.hpp"

namespace zrc::data_lab::compiler {

ZRC_JSON_DEFINE(EnclaveSpecification, json::record("EnclaveSpecification",
    json::field("id", &EnclaveSpecification::id),
    json::field("attestationProtoBase64", &EnclaveSpecification::attestationProtoBase64),
    json::field("workerProtocol", &EnclaveSpecification::workerProtocol)));

}  // namespace zrc::data_lab::compiler
