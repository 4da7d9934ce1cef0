#pragma once
// The records of data labs that the computation versions share: the computation record (the
// member "compute" of a data lab document; nine members in every version) and the creation
// records, whose shapes grow with the switches a version knows. Records that differ only by
// their name in reader errors are one set of fields, named per version through json::Named.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "json/json.hpp"
#include "zrc/data_lab/compiler/enclave_specification.hpp"
#include "zrc/format_types/format_types.hpp"

namespace zrc::data_lab::shared {

using compiler::EnclaveSpecification;

// A version's record names in reader errors.
struct RecordNames {
    std::string_view compute;  // "DataLabComputeV3"
    std::string_view create;   // "CreateDataLabComputeV3"
};

// The computation record of every version.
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

// Creation records. v0 and v1 (11 members): no segments switch, segments are always there.
struct CreateFieldsV0 {
    std::string id;
    std::string name;
    std::string publisherEmail;
    bool hasDemographics = false;
    bool hasEmbeddings = false;
    std::uint64_t numEmbeddings = 0;
    format_types::v0::FormatType matchingIdFormat = format_types::v0::FormatType::STRING;
    std::optional<format_types::v0::HashingAlgorithm> matchingIdHashingAlgorithm;
    std::string authenticationRootCertificatePem;
    EnclaveSpecification driverEnclaveSpecification;
    EnclaveSpecification pythonEnclaveSpecification;
    bool operator==(const CreateFieldsV0&) const = default;
};
ZRC_JSON_FIELDS_TYPE(CreateFieldsV0);

// v2 and v3 (12): hasSegments after publisherEmail.
struct CreateFieldsV2 {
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
    bool operator==(const CreateFieldsV2&) const = default;
};
ZRC_JSON_FIELDS_TYPE(CreateFieldsV2);

// v4 to v6 (13): forceSparkValidation last, false when absent.
struct CreateFieldsV4 {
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
    bool operator==(const CreateFieldsV4&) const = default;
};
ZRC_JSON_FIELDS_TYPE(CreateFieldsV4);

// v7 to v15 (14): dropInvalidRows after forceSparkValidation, true when absent.
struct CreateFieldsV7 {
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
    bool operator==(const CreateFieldsV7&) const = default;
};
ZRC_JSON_FIELDS_TYPE(CreateFieldsV7);

// A version's records under its names (Version::names).
template <class Version>
using ComputeOf = json::Named<ComputeFields, Version, &RecordNames::compute>;
template <class Fields, class Version>
using CreateOf = json::Named<Fields, Version, &RecordNames::create>;

// The switches of a creation record; a shape without a switch has its fixed value.
struct CreateSwitches {
    bool has_segments = true;  // v0 and v1 always have segments
    bool has_demographics = false;
    bool has_embeddings = false;
    bool force_spark_validation = false;
    bool drop_invalid_rows = false;
};

template <class Create>
CreateSwitches switches_of(const Create& c) {
    CreateSwitches s{.has_demographics = c.hasDemographics, .has_embeddings = c.hasEmbeddings};
    if constexpr (requires { c.hasSegments; }) s.has_segments = c.hasSegments;
    if constexpr (requires { c.forceSparkValidation; }) s.force_spark_validation = c.forceSparkValidation;
    if constexpr (requires { c.dropInvalidRows; }) s.drop_invalid_rows = c.dropInvalidRows;
    return s;
}

// The nine computation members of a creation record, moved.
template <class Create>
ComputeFields take_compute(Create&& c) {
    return {std::move(c.id),
            std::move(c.name),
            std::move(c.publisherEmail),
            c.numEmbeddings,
            c.matchingIdFormat,
            c.matchingIdHashingAlgorithm,
            std::move(c.authenticationRootCertificatePem),
            std::move(c.driverEnclaveSpecification),
            std::move(c.pythonEnclaveSpecification)};
}

}  // namespace zrc::data_lab::shared
