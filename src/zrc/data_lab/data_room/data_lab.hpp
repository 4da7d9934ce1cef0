#pragma once
// The data lab document, {"v0": {"features": [...], "provides": {...}, "compute": {"v3": {...}}}},
// and the front end's operations on it: create a lab from a creation input, compile it by the
// version of its computation, list its features, replace its enclave specifications, and tell
// whether it can feed a room of the given requirements (the checks against a lookalike media,
// media insights or Audience Builder room document, which read both, are the module's operations).
// The front end holds no compiler logic: the versions do (data_lab/versions.hpp).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/json.hpp"
#include "zrc/data_lab/shared/compiler.hpp"
#include "zrc/data_lab/shared/enclave_specification.hpp"
#include "zrc/data_lab/shared/records.hpp"
#include "zrc/data_lab/versions.hpp"
#include "zrc/feature/requirement.hpp"
#include "zrc/media/compatibility.hpp"

namespace zrc::data_lab::data_room {

using shared::EnclaveSpecification;

// A computation of a known version: {"v3": record}.
struct DataLabCompute : versioned::Document<Versions, ComputeOf, "DataLabCompute"> {
    using Document::Document;
};

// A computation, or Unknown when the member is well-formed JSON but no computation this build
// reads (written back as null). A syntax error inside the member is the reader's error, and a
// computation of a version whose compiler has not landed is refused: writing the lab back would
// lose it.
struct DataLabComputeOrUnknown {
    std::optional<DataLabCompute> known;
    bool operator==(const DataLabComputeOrUnknown&) const = default;
};
ZRC_JSON_TYPE(DataLabComputeOrUnknown);

struct DataLabV0 {
    std::vector<std::string> features;
    feature::Requirements provides;
    DataLabComputeOrUnknown compute;
    bool operator==(const DataLabV0&) const = default;
};
ZRC_JSON_TYPE(DataLabV0);

// A creation input: {"v3": creation record}.
struct CreateDataLab : versioned::Document<Versions, CreateOf, "CreateDataLab">, versioned::JsonText<CreateDataLab> {
    using Document::Document;
};

// The document: {"v0": DataLabV0}, its one version.
struct DataLab : std::variant<DataLabV0>, versioned::JsonText<DataLab> {
    using variant::variant;

    const DataLabV0& inner() const { return std::get<0>(*this); }
    DataLabV0& inner() { return std::get<0>(*this); }

    // The new lab of INPUT: its computation, and the features and provided flags of its version
    // and switches. Throws error::CompileError.
    static DataLab create(CreateDataLab&& input);

    // Whether this lab can feed a lookalike room that consumes ROOM: each flag the lab requires
    // is one the room names, and each flag the room requires is one the lab provides.
    bool is_compatible_with_lookalike_requirements(const feature::Requirements& room) const;
    // Whether this lab can feed a media insights or Audience Builder room consuming ROOM.
    bool is_compatible_with_ab_media_dav(const media::compatibility::ConsumerRequirements& room) const;
};
ZRC_JSON_TYPE(DataLab);

// The features and provided flags of a new lab of the computation version at VERSION of Versions
// whose creation record has the switches S, by the version's descriptor; its computation is left
// unknown.
DataLabV0 offer_of_new_lab(std::size_t version, const shared::CreateSwitches& s, format_types::v0::FormatType format,
                           std::optional<format_types::v0::HashingAlgorithm> hashing);

inline constexpr std::string_view UNKNOWN_COMPUTE =
    "Encountered an unknown compute version that is not known to this version of the compiler";

// LAB's room, compiled by the version of its computation: its encoding, or its data room message
// where one is read. Throws error::CompileError.
shared::Room compile_data_lab(const DataLab& lab);

// LAB with the root certificate and both enclave specifications of its computation replaced.
// Throws error::CompileError for an unknown computation.
DataLab update_enclave_specifications(DataLab lab, EnclaveSpecification driver, EnclaveSpecification python,
                                      std::string root_certificate_pem);

// The lab in TEXT (a key of no member may hold a value nested deeper than the reader's limit).
// Throws error::CompileError.
DataLab read_data_lab(std::string_view text);

// The operations of the Python functions; each throws error::CompileError.
std::string create_data_lab_serialized(std::string_view input);
wire::Bytes compile_data_lab_serialized(std::string_view input);
std::vector<std::string> get_data_lab_features_serialized(std::string_view input);
std::string update_enclave_specifications_serialized(std::string_view data_lab, std::string_view driver_spec,
                                                     std::string_view python_spec, std::string root_certificate_pem);

}  // namespace zrc::data_lab::data_room
