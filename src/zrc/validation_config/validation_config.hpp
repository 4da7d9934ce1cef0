#pragma once
// How an uploaded table is checked: per column its format, whether values may be missing, a hash
// and a numeric range; for the table whether it may be empty, unique column combinations and row
// counts. The written bytes become part of compiled rooms, so the writer's form is binding.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "json/json.hpp"
#include "zrc/format_types/format_types.hpp"

namespace validation_config::v0 {

struct NumericRangeRule {
    std::optional<double> greaterThanEquals;
    std::optional<double> greaterThan;
    std::optional<double> lessThan;
    std::optional<double> lessThanEquals;
    bool operator==(const NumericRangeRule&) const = default;
};
ZRC_JSON_TYPE(NumericRangeRule);

struct ColumnValidationV0 {
    std::optional<std::string> name;
    format_types::v0::FormatType formatType = format_types::v0::FormatType::STRING;
    bool allowNull = false;
    std::optional<format_types::v0::HashingAlgorithm> hashWith;
    std::optional<NumericRangeRule> inRange;
    bool operator==(const ColumnValidationV0&) const = default;
};
ZRC_JSON_TYPE(ColumnValidationV0);

// Zero-based positions in the configuration's column list.
struct ColumnTuple {
    std::vector<std::uint64_t> columns;
    bool operator==(const ColumnTuple&) const = default;
};
ZRC_JSON_TYPE(ColumnTuple);

struct UniquenessValidationRule {
    std::vector<ColumnTuple> uniqueKeys;
    bool operator==(const UniquenessValidationRule&) const = default;
};
ZRC_JSON_TYPE(UniquenessValidationRule);

struct NumRowsValidationRule {
    std::optional<std::uint64_t> atLeast;
    std::optional<std::uint64_t> atMost;
    bool operator==(const NumRowsValidationRule&) const = default;
};
ZRC_JSON_TYPE(NumRowsValidationRule);

struct TableValidationV0 {
    std::optional<bool> allowEmpty;
    std::optional<UniquenessValidationRule> uniqueness;
    std::optional<NumRowsValidationRule> numRows;
    bool operator==(const TableValidationV0&) const = default;
};
ZRC_JSON_TYPE(TableValidationV0);

struct ValidationConfigV0 {
    std::vector<ColumnValidationV0> columns;
    std::optional<TableValidationV0> table;
    bool operator==(const ValidationConfigV0&) const = default;
};
ZRC_JSON_TYPE(ValidationConfigV0);

}  // namespace validation_config::v0

namespace validation_config {

// {"version": "v0", "config": {...}}.
struct ValidationConfig : std::variant<v0::ValidationConfigV0> {
    using variant::variant;

    // Every column hashed with an algorithm becomes a column of the hash's format, without the
    // algorithm; nothing else changes.
    ValidationConfig with_hash_format_if_required() const;
    // The compact JSON text.
    std::string to_json() const;
};
ZRC_JSON_TYPE(ValidationConfig);

}  // namespace validation_config
