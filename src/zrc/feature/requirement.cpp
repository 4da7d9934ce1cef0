#include "zrc/feature/requirement.hpp"

#include "json/schema.hpp"

namespace zrc::feature {

ZRC_JSON_DEFINE(RequirementFlagValue, json::adjacent_union("type", "value", "RequirementFlagValue",
    json::unit("SUPPORTED"),
    json::unit("DATASET"),
    json::newtype("PROPERTY")));

ZRC_JSON_DEFINE(KnownOrUnknownRequirementFlagValue, json::if_known(&KnownOrUnknownRequirementFlagValue::known));

ZRC_JSON_DEFINE(RequirementFlag, json::record("RequirementFlag",
    json::field("name", &RequirementFlag::name),
    json::field("details", &RequirementFlag::details)));

ZRC_JSON_DEFINE(Requirements, json::record("Requirements",
    json::field("optional", &Requirements::optional),
    json::field("required", &Requirements::required)));

ZRC_JSON_DEFINE(RequirementList, json::record("RequirementList",
    json::field("optional", &RequirementList::optional),
    json::field("required", &RequirementList::required)));

KnownOrUnknownRequirementFlagValue KnownOrUnknownRequirementFlagValue::parse_if_known(json::Source& source) {
    KnownOrUnknownRequirementFlagValue value;
    json_read(source, value);
    return value;
}

RequirementFlag RequirementFlag::from_supported(std::string name) {
    return {std::move(name), {RequirementFlagValue(Supported{})}};
}

RequirementFlag RequirementFlag::from_matching_id_format(format_types::v0::FormatType format) {
    return {"MATCHING_DATA_USER_ID_FORMAT", {RequirementFlagValue(std::string(format_types::v0::name(format)))}};
}

RequirementFlag RequirementFlag::from_matching_id_hashing_algorithm(
    std::optional<format_types::v0::HashingAlgorithm> algorithm) {
    std::string value = algorithm ? std::string(format_types::v0::name(*algorithm)) : "UNHASHED";
    return {"MATCHING_DATA_USER_ID_HASHING_ALGORITHM", {RequirementFlagValue(std::move(value))}};
}

namespace {

bool contains(const std::vector<RequirementFlag>& list, const RequirementFlag& flag) {
    if (!flag.details.known) return false;
    for (const RequirementFlag& element : list) {
        if (element.name == flag.name && element.details.known && *element.details.known == *flag.details.known) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool Requirements::contains_optional(const RequirementFlag& flag) const { return contains(optional, flag); }
bool Requirements::contains_required(const RequirementFlag& flag) const { return contains(required, flag); }

}  // namespace zrc::feature
