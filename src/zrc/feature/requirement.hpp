#pragma once
// Requirement flags: what a data lab provides and a media room consumes, so that the two can be
// matched. Details the reader does not understand read as unknown, and match nothing.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "json/json.hpp"
#include "zrc/format_types/format_types.hpp"

namespace zrc::feature {

struct Supported {
    bool operator==(const Supported&) const = default;
};
struct Dataset {
    bool operator==(const Dataset&) const = default;
};

// SUPPORTED, DATASET, or PROPERTY with its text: {"type": "PROPERTY", "value": "EMAIL"}.
struct RequirementFlagValue : std::variant<Supported, Dataset, std::string> {
    using variant::variant;
};
ZRC_JSON_TYPE(RequirementFlagValue);

// A known value, or unknown (any JSON value that is not one; written back as null).
struct KnownOrUnknownRequirementFlagValue {
    std::optional<RequirementFlagValue> known;

    // Reads any value and keeps it when it is a flag value; never fails on a well-formed value.
    static KnownOrUnknownRequirementFlagValue parse_if_known(json::Source& source);
    bool operator==(const KnownOrUnknownRequirementFlagValue&) const = default;
};
ZRC_JSON_TYPE(KnownOrUnknownRequirementFlagValue);

struct RequirementFlag {
    std::string name;
    KnownOrUnknownRequirementFlagValue details;

    static RequirementFlag from_supported(std::string name);
    // MATCHING_DATA_USER_ID_FORMAT with the format's name as PROPERTY.
    static RequirementFlag from_matching_id_format(format_types::v0::FormatType format);
    // MATCHING_DATA_USER_ID_HASHING_ALGORITHM: the algorithm's name, or "UNHASHED" without one.
    static RequirementFlag from_matching_id_hashing_algorithm(std::optional<format_types::v0::HashingAlgorithm> algorithm);
    bool operator==(const RequirementFlag&) const = default;
};
ZRC_JSON_TYPE(RequirementFlag);

struct Requirements {
    std::vector<RequirementFlag> optional;
    std::vector<RequirementFlag> required;

    // Whether the list holds a flag of the same name with the same known details.
    bool contains_optional(const RequirementFlag& flag) const;
    bool contains_required(const RequirementFlag& flag) const;
    bool operator==(const Requirements&) const = default;
};
ZRC_JSON_TYPE(Requirements);

struct RequirementList {
    std::vector<std::string> optional;
    std::vector<std::string> required;
    bool operator==(const RequirementList&) const = default;
};
ZRC_JSON_TYPE(RequirementList);

}  // namespace zrc::feature
