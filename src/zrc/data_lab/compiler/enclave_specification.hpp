#pragma once
// TEMPORARY stand-in until the front end's enclave specification lands on main.
#include <cstdint>
#include <string>

#include "json/json.hpp"

namespace zrc::data_lab::compiler {

struct EnclaveSpecification {
    std::string id;
    std::string attestationProtoBase64;
    std::uint32_t workerProtocol = 0;
    bool operator==(const EnclaveSpecification&) const = default;
};
ZRC_JSON_TYPE(EnclaveSpecification);

}  // namespace zrc::data_lab::compiler
