#include "zrc/validation_config/validation_config.hpp"

#include "json/schema.hpp"

namespace validation_config::v0 {
namespace json = zrc::json;

ZRC_JSON_DEFINE(NumericRangeRule, json::record("NumericRangeRule",
    json::field("greaterThanEquals", &NumericRangeRule::greaterThanEquals),
    json::field("greaterThan", &NumericRangeRule::greaterThan),
    json::field("lessThan", &NumericRangeRule::lessThan),
    json::field("lessThanEquals", &NumericRangeRule::lessThanEquals)));

ZRC_JSON_DEFINE(ColumnValidationV0, json::record("ColumnValidationV0",
    json::field("name", &ColumnValidationV0::name, json::skip_none),
    json::field("formatType", &ColumnValidationV0::formatType),
    json::field("allowNull", &ColumnValidationV0::allowNull),
    json::field("hashWith", &ColumnValidationV0::hashWith, json::skip_none),
    json::field("inRange", &ColumnValidationV0::inRange, json::skip_none)));

ZRC_JSON_DEFINE(ColumnTuple, json::record("ColumnTuple", json::field("columns", &ColumnTuple::columns)));

ZRC_JSON_DEFINE(UniquenessValidationRule, json::record("UniquenessValidationRule",
    json::field("uniqueKeys", &UniquenessValidationRule::uniqueKeys)));

ZRC_JSON_DEFINE(NumRowsValidationRule, json::record("NumRowsValidationRule",
    json::field("atLeast", &NumRowsValidationRule::atLeast, json::skip_none),
    json::field("atMost", &NumRowsValidationRule::atMost, json::skip_none)));

ZRC_JSON_DEFINE(TableValidationV0, json::record("TableValidationV0",
    json::field("allowEmpty", &TableValidationV0::allowEmpty, json::skip_none),
    json::field("uniqueness", &TableValidationV0::uniqueness, json::skip_none),
    json::field("numRows", &TableValidationV0::numRows, json::skip_none)));

ZRC_JSON_DEFINE(ValidationConfigV0, json::record("ValidationConfigV0",
    json::field("columns", &ValidationConfigV0::columns),
    json::field("table", &ValidationConfigV0::table, json::skip_none)));

}  // namespace validation_config::v0

namespace validation_config {
namespace json = zrc::json;

ZRC_JSON_DEFINE(ValidationConfig,
    json::adjacent_union("version", "config", "ValidationConfig", json::newtype("v0")));

ValidationConfig ValidationConfig::with_hash_format_if_required() const {
    ValidationConfig result = *this;
    for (v0::ColumnValidationV0& column : std::get<v0::ValidationConfigV0>(result).columns) {
        if (column.hashWith) {
            column.formatType = format_types::v0::FormatType::HASH_SHA256_HEX;
            column.hashWith.reset();
        }
    }
    return result;
}

std::string ValidationConfig::to_json() const { return json::to_string(*this); }

}  // namespace validation_config
