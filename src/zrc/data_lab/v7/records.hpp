#pragma once
// The records of data lab computations v7 to v15: the computation (the member "compute" of a
// data lab document) and the creation input. Every version has the same members; the versions
// differ only in the names that reader errors give their records, so each record is one set of
// fields named per version through json::Named (vN/version.hpp).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "zrc/data_lab/compiler/enclave_specification.hpp"
#include "zrc/format_types/format_types.hpp"

namespace zrc::data_lab::v7 {

// A version's record names in reader errors.
struct RecordNames {
    std::string_view compute;  // "DataLabComputeV7"
    std::string_view create;   // "CreateDataLabComputeV7"
};

using compiler::EnclaveSpecification;

// The nine members of a computation.
struct ComputeFields {
    std::string id;
    std::string name;
    std::string publisherEmail;
    std::uint64_t numEmbeddings = 0;
    format_types::v0::FormatType matchingIdFormat = format_types::v0::FormatType::STRING;
    std::optional<format_types::v0::HashingAlgorithm> matchingIdHashingAlgorithm;
    std::string authenticationRootCertificatePem;
    EnclaveSpecification driverEnclaveSpecification;
    EnclaveSpecification pythonEnclaveSpecification;
    bool operator==(const ComputeFields&) const = default;
};
ZRC_JSON_FIELDS_TYPE(ComputeFields);

// The 14 members of a creation input: the computation's nine, the datasets the lab takes besides
// the matching data, and how uploads are validated (by default without Spark, dropping invalid
// rows).
struct CreateFields {
    std::string id;
    std::string name;
    std::string publisherEmail;
    bool hasSegments = false;
    bool hasDemographics = false;
    bool hasEmbeddings = false;
    std::uint64_t numEmbeddings = 0;
    format_types::v0::FormatType matchingIdFormat = format_types::v0::FormatType::STRING;
    std::optional<format_types::v0::HashingAlgorithm> matchingIdHashingAlgorithm;
    std::string authenticationRootCertificatePem;
    EnclaveSpecification driverEnclaveSpecification;
    EnclaveSpecification pythonEnclaveSpecification;
    bool forceSparkValidation = false;
    bool dropInvalidRows = true;
    bool operator==(const CreateFields&) const = default;
};
ZRC_JSON_FIELDS_TYPE(CreateFields);

// The computation that a creation input describes: its nine shared members.
ComputeFields compute_of(CreateFields&& create);

}  // namespace zrc::data_lab::v7
