#pragma once
// The records of data labs that the computation versions share: the computation record (the
// member "compute" of a data lab document; nine members in every version, named per version
// through json::Named) and the creation record, whose members grow with the switches a version
// knows: one struct, of which each version reads its list of members.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "json/json.hpp"
#include "zrc/data_lab/shared/enclave_specification.hpp"
#include "zrc/format_types/format_types.hpp"

namespace zrc::data_lab::shared {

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

// The creation record: every member any version has, in their written order. A version reads
// and writes those its CreateMembers name (Version::create_members); the others keep their
// defaults, which are the fixed values of the versions without the switch.
enum class CreateMembers : std::uint8_t {
    v0,  // v0 and v1: eleven members, no segments switch (segments are always there)
    v2,  // v2 and v3: and hasSegments after publisherEmail
    v4,  // v4 to v6: and forceSparkValidation last, false when absent
    v7,  // v7 on: and dropInvalidRows after it, true when absent
};

struct CreateFields {
    std::string id;
    std::string name;
    std::string publisherEmail;
    bool hasSegments = true;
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

// The reader (errors naming the record NAME) and writer of the members MEMBERS of a creation
// record.
template <CreateMembers Members>
void read_create(json::Source& source, CreateFields& record, std::string_view name);
template <CreateMembers Members>
void write_create(json::Writer& writer, const CreateFields& record);

// A version's records under its names (Version::names).
template <class Version>
using ComputeOf = json::Named<ComputeFields, Version, &RecordNames::compute>;
// The creation record of VERSION: its members, under its name.
template <class Version>
struct CreateOf : CreateFields {
    bool operator==(const CreateOf&) const = default;

    friend void json_read(json::Source& source, CreateOf& record) {
        read_create<Version::create_members>(source, record, Version::names.create);
    }
    friend void json_write(json::Writer& writer, const CreateOf& record) {
        write_create<Version::create_members>(writer, record);
    }
};

// The switches of a creation record; a version without a switch has its fixed value.
struct CreateSwitches {
    bool has_segments = true;  // v0 and v1 always have segments
    bool has_demographics = false;
    bool has_embeddings = false;
    bool force_spark_validation = false;
    bool drop_invalid_rows = false;
};

inline CreateSwitches switches_of(const CreateFields& c) {
    return {c.hasSegments, c.hasDemographics, c.hasEmbeddings, c.forceSparkValidation, c.dropInvalidRows};
}

// The nine computation members of a creation record, moved.
inline ComputeFields take_compute(CreateFields&& c) {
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
