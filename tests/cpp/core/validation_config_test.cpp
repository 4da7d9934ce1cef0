#include <gtest/gtest.h>

#include <string>

#include "json/json.hpp"
#include "json/support.hpp"
#include "zrc/validation_config/validation_config.hpp"

namespace json = zrc::json;
using namespace validation_config;
using namespace validation_config::v0;
using format_types::v0::FormatType;
using format_types::v0::HashingAlgorithm;

namespace {

using json_test::error_of;

template <class T>
std::string round_trip(std::string_view text) {
    return json::to_string(json::from_str<T>(text));
}

TEST(ValidationConfig, WritesTheBindingForm) {
    ValidationConfigV0 config;
    config.columns = {{"matching_id", FormatType::EMAIL, false, {}, {}}, {"audience_type", FormatType::STRING, false, {}, {}}};
    config.table = TableValidationV0{{}, UniquenessValidationRule{{ColumnTuple{{0, 1}}}}, {}};
    EXPECT_EQ(ValidationConfig(config).to_json(),
              R"({"version":"v0","config":{"columns":[{"name":"matching_id","formatType":"EMAIL","allowNull":false},)"
              R"({"name":"audience_type","formatType":"STRING","allowNull":false}],"table":{"uniqueness":{"uniqueKeys":[{"columns":[0,1]}]}}}})");
    EXPECT_EQ(ValidationConfig(ValidationConfigV0{}).to_json(), R"({"version":"v0","config":{"columns":[]}})");
    EXPECT_EQ(json::to_string(TableValidationV0{}), "{}");
    EXPECT_EQ(json::to_string(NumRowsValidationRule{}), "{}");
    EXPECT_EQ(json::to_string(NumericRangeRule{{}, 0.0, {}, {}}),
              R"({"greaterThanEquals":null,"greaterThan":0.0,"lessThan":null,"lessThanEquals":null})");
}

TEST(ValidationConfig, HashedColumnsTakeTheHashFormat) {
    const auto hashed = json::from_str<ColumnValidationV0>(R"({"name":"email","formatType":"EMAIL","allowNull":false,"hashWith":"SHA256_HEX"})");
    const auto plain = json::from_str<ColumnValidationV0>(R"({"formatType":"HASH_SHA256_HEX","allowNull":true,"inRange":{"lessThan":5}})");
    const ValidationConfig config = ValidationConfigV0{{hashed, plain}, TableValidationV0{true, {}, {}}};
    const ValidationConfig once = config.with_hash_format_if_required();
    EXPECT_EQ(once.to_json(),
              R"({"version":"v0","config":{"columns":[{"name":"email","formatType":"HASH_SHA256_HEX","allowNull":false},)"
              R"({"formatType":"HASH_SHA256_HEX","allowNull":true,"inRange":{"greaterThanEquals":null,"greaterThan":null,"lessThan":5.0,"lessThanEquals":null}}],)"
              R"("table":{"allowEmpty":true}}})");
    EXPECT_EQ(once.with_hash_format_if_required().to_json(), once.to_json());
}

TEST(ValidationConfig, ReadsAndWritesBack) {
    EXPECT_EQ(round_trip<ColumnValidationV0>(R"({"x":[1],"allowNull":true,"formatType":{"FLOAT":null},"name":null,"hashWith":null})"),
              R"({"formatType":"FLOAT","allowNull":true})");
    EXPECT_EQ(round_trip<ColumnValidationV0>(R"(["id","STRING",true,null,null])"), R"({"name":"id","formatType":"STRING","allowNull":true})");
    EXPECT_EQ(round_trip<ColumnValidationV0>(R"(["id","STRING",true,"SHA256_HEX",[1e16,1.5e-7,-0.25,null]])"),
              R"({"name":"id","formatType":"STRING","allowNull":true,"hashWith":"SHA256_HEX",)"
              R"("inRange":{"greaterThanEquals":1e16,"greaterThan":1.5e-7,"lessThan":-0.25,"lessThanEquals":null}})");
    EXPECT_EQ(round_trip<TableValidationV0>(R"({"numRows":{"atLeast":0,"atMost":null},"uniqueness":{"uniqueKeys":[]}})"),
              R"({"uniqueness":{"uniqueKeys":[]},"numRows":{"atLeast":0}})");
    EXPECT_EQ(round_trip<TableValidationV0>("[null,null,null]"), "{}");
}

TEST(ValidationConfig, Refusals) {
    const struct {
        const char* text;
        const char* error;
    } columns[] = {
        {R"({"formatType":"EMAIL"})", "missing field `allowNull` at line 1 column 22"},
        {R"({"formatType":"EMAIL","allowNull":true,"allowNull":true})", "duplicate field `allowNull` at line 1 column 50"},
        {R"({"formatType":"email","allowNull":true})", "unknown variant `email`, expected one of `STRING`, `INTEGER`, `FLOAT`, `EMAIL`, `DATE_ISO8601`, `PHONE_NUMBER_E164`, `HASH_SHA256_HEX` at line 1 column 21"},
        {R"({"formatType":"EMAIL","allowNull":true,"hashWith":"MD5"})", "unknown variant `MD5`, expected `SHA256_HEX` at line 1 column 55"},
        {R"({"formatType":"EMAIL","allowNull":null})", "invalid type: null, expected a boolean at line 1 column 38"},
        {R"(["id","STRING",true])", "invalid length 3, expected struct ColumnValidationV0 with 5 elements at line 1 column 20"},
        {R"(["id","STRING",true,null,null,1])", "trailing characters at line 1 column 31"},
        {"5", "invalid type: integer `5`, expected struct ColumnValidationV0 at line 1 column 1"},
        {R"({"formatType":"EMAIL","allowNull":true,"inRange":[]})", "invalid length 0, expected struct NumericRangeRule with 4 elements at line 1 column 51"},
        {R"({"formatType":"EMAIL","allowNull":true,"inRange":{"lessThan":"1"}})", "invalid type: string \"1\", expected f64 at line 1 column 64"},
    };
    for (const auto& c : columns) EXPECT_EQ(error_of<ColumnValidationV0>(c.text), c.error) << c.text;
    const struct {
        const char* text;
        const char* error;
    } tables[] = {
        {R"({"numRows":{"atLeast":-1}})", "invalid value: integer `-1`, expected u64 at line 1 column 24"},
        {R"({"numRows":{"atLeast":1.5}})", "invalid type: floating point `1.5`, expected u64 at line 1 column 25"},
        {R"({"uniqueness":{}})", "missing field `uniqueKeys` at line 1 column 16"},
        {R"({"uniqueness":{"uniqueKeys":[{}]}})", "missing field `columns` at line 1 column 31"},
        {R"({"uniqueness":{"uniqueKeys":[[]]}})", "invalid length 0, expected struct ColumnTuple with 1 element at line 1 column 31"},
        {R"({"uniqueness":[]})", "invalid length 0, expected struct UniquenessValidationRule with 1 element at line 1 column 16"},
        {R"({"numRows":[1]})", "invalid length 1, expected struct NumRowsValidationRule with 2 elements at line 1 column 14"},
        {"[null]", "invalid length 1, expected struct TableValidationV0 with 3 elements at line 1 column 6"},
        {R"({"allowEmpty":1})", "invalid type: integer `1`, expected a boolean at line 1 column 15"},
        {R"("x")", "invalid type: string \"x\", expected struct TableValidationV0 at line 1 column 3"},
        {R"({"uniqueness":5})", "invalid type: integer `5`, expected struct UniquenessValidationRule at line 1 column 15"},
        {R"({"numRows":true})", "invalid type: boolean `true`, expected struct NumRowsValidationRule at line 1 column 15"},
    };
    for (const auto& c : tables) EXPECT_EQ(error_of<TableValidationV0>(c.text), c.error) << c.text;
}

}  // namespace
