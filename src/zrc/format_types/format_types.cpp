#include "zrc/format_types/format_types.hpp"

#include "json/schema.hpp"

namespace format_types::v0 {
namespace json = zrc::json;

static constexpr auto format_type = json::enumeration(
    "FormatType", "STRING", "INTEGER", "FLOAT", "EMAIL", "DATE_ISO8601", "PHONE_NUMBER_E164", "HASH_SHA256_HEX");
ZRC_JSON_DEFINE(FormatType, format_type);
std::string_view name(FormatType format) { return format_type.name_of(format); }

static constexpr auto hashing_algorithm = json::enumeration("HashingAlgorithm", "SHA256_HEX");
ZRC_JSON_DEFINE(HashingAlgorithm, hashing_algorithm);
std::string_view name(HashingAlgorithm algorithm) { return hashing_algorithm.name_of(algorithm); }

}  // namespace format_types::v0
