#include "zrc/data_lab/shared/enclave_specification.hpp"

#include "json/schema.hpp"

namespace zrc::data_lab::shared {

ZRC_JSON_DEFINE(EnclaveSpecification, json::record("EnclaveSpecification",
    json::field("id", &EnclaveSpecification::id),
    json::field("attestationProtoBase64", &EnclaveSpecification::attestationProtoBase64),
    json::field("workerProtocol", &EnclaveSpecification::workerProtocol)));

EnclaveSpecification EnclaveSpecification::from_json(std::string_view text) {
    return json::from_str<EnclaveSpecification>(text);
}

EnclaveSpecification EnclaveSpecification::from_json_value(const json::Value& value) {
    return json::from_value<EnclaveSpecification>(value);
}

std::string EnclaveSpecification::to_json() const { return json::to_string(*this); }

}  // namespace zrc::data_lab::shared
