#pragma once
// The formats of table values: what every value of a column must look like, and the algorithm
// with which identifiers were hashed. Both travel in JSON as their names.
#include <string_view>

#include "json/json.hpp"

namespace format_types::v0 {

enum class FormatType { STRING, INTEGER, FLOAT, EMAIL, DATE_ISO8601, PHONE_NUMBER_E164, HASH_SHA256_HEX };
ZRC_JSON_TYPE(FormatType);
// The name as written in JSON ("DATE_ISO8601").
std::string_view name(FormatType format);

enum class HashingAlgorithm { SHA256_HEX };
ZRC_JSON_TYPE(HashingAlgorithm);
std::string_view name(HashingAlgorithm algorithm);

}  // namespace format_types::v0
