#pragma once
// The records that the media room kinds share: the enclave specification of every media room and
// data lab record, the model evaluations a room asks its analysis package to run, the computation
// records of media insights and Audience Builder rooms, and the form of a family's records: one
// superset of fields, of which each version reads and writes a list.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "zrc/format_types/format_types.hpp"

namespace zrc::media {

// An enclave: its id, its attestation specification and the worker protocol it speaks.
struct EnclaveSpecificationV0 {
    std::string id;
    // Standard base64 of a length-delimited AttestationSpecification; decoded when a room compiles.
    std::string attestationProtoBase64;
    std::uint32_t workerProtocol = 0;
    bool operator==(const EnclaveSpecificationV0&) const = default;
};
ZRC_JSON_TYPE(EnclaveSpecificationV0);

// The model evaluations before and after the scope merge.
enum class ModelEvaluationType { ROC_CURVE, DISTANCE_TO_EMBEDDING, JACCARD };
ZRC_JSON_TYPE(ModelEvaluationType);

struct ModelEvaluationConfig {
    std::vector<ModelEvaluationType> preScopeMerge;
    std::vector<ModelEvaluationType> postScopeMerge;
    bool operator==(const ModelEvaluationConfig&) const = default;
};
ZRC_JSON_TYPE(ModelEvaluationConfig);

inline constexpr std::uint32_t DEFAULT_PUBLISH_WINDOW_SECONDS = 604800;  // seven days
inline constexpr std::uint32_t DEFAULT_PUBLISHES_PER_WINDOW = 10;

using Emails = std::vector<std::string>;

// A version's record: the members of the list LIST of the superset FIELDS, named in reader errors
// by the name NAME of VERSION's names. The members out of the list keep their defaults, so that a
// record becomes the next version's by a move of its fields. Each family declares, in the
// namespace of its FIELDS, the reader and writer of its lists, ZRC_MEDIA_MEMBER_LISTS(Lists,
// Fields), and defines them where the lists' schemas are (zrc/media/record_fields.hpp).
#define ZRC_MEDIA_MEMBER_LISTS(Lists, Fields)                                                  \
    template <Lists List>                                                                      \
    void read_members(::zrc::json::Source& source, Fields& record, ::std::string_view name); \
    template <Lists List>                                                                      \
    void write_members(::zrc::json::Writer& writer, const Fields& record)

template <class Fields, auto List, class Version, auto Name>
struct Record : Fields {
    bool operator==(const Record&) const = default;

    friend void json_read(json::Source& source, Record& record) {
        read_members<List>(source, static_cast<Fields&>(record), Version::names.*Name);
    }
    friend void json_write(json::Writer& writer, const Record& record) {
        write_members<List>(writer, static_cast<const Fields&>(record));
    }
};

// Every member of the computation records of media insights and Audience Builder rooms (the
// lookalike records add theirs), in their written order.
struct ComputeFields {
    std::string id;
    std::string name;
    std::string mainPublisherEmail;
    std::string mainAdvertiserEmail;
    Emails publisherEmails;
    Emails advertiserEmails;
    Emails observerEmails;
    Emails agencyEmails;
    std::optional<Emails> dataPartnerEmails;
    format_types::v0::FormatType matchingIdFormat = format_types::v0::FormatType::STRING;
    std::optional<format_types::v0::HashingAlgorithm> hashMatchingIdWith;
    std::optional<ModelEvaluationConfig> modelEvaluation;
    std::string authenticationRootCertificatePem;
    EnclaveSpecificationV0 driverEnclaveSpecification;
    EnclaveSpecificationV0 pythonEnclaveSpecification;
    std::uint32_t rateLimitPublishDataWindowSeconds = DEFAULT_PUBLISH_WINDOW_SECONDS;
    std::uint32_t rateLimitPublishDataNumPerWindow = DEFAULT_PUBLISHES_PER_WINDOW;
    bool operator==(const ComputeFields&) const = default;
};

// The member lists of ComputeFields, named by the first media insights version that has them.
enum class ComputeMembers : std::uint8_t {
    v0,  // the 16 of media insights v0 and v1: all but dataPartnerEmails
    v2,  // all 17: media insights v2 to v5, every Audience Builder version
};
ZRC_MEDIA_MEMBER_LISTS(ComputeMembers, ComputeFields);

}  // namespace zrc::media
