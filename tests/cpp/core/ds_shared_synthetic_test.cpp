#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/ds_shared_record_cases.hpp"
#include "zrc/data_science/shared/synthetic_data_node.hpp"

namespace ds = zrc::data_science::shared;
namespace sd = zrc::synthetic_data_worker;
using ds_shared_test::check_cases;

namespace {

// Cases built from texts made here, so they own them.
struct Case {
    std::string input;
    std::string expected;
};

std::string node(std::string_view columns, std::string_view epsilon = "0.5") {
    return R"({"staticContentSpecificationId":"st","synthSpecificationId":"sy","columns":[)" + std::string(columns) +
           R"(],"dependency":"d","outputOriginalDataStatistics":true,"epsilon":)" + std::string(epsilon) +
           R"(,"enableLogsOnError":false,"enableLogsOnSuccess":true})";
}

TEST(SyntheticDataComputationNode, Json) {
    const std::string column = R"({"index":-1,"name":null,"shouldMaskColumn":true,"dataFormat":{"isNullable":false,"dataType":"float"},"maskType":"email"})";
    const Case cases[] = {
        {node(""), node("")},
        {node(column), node(column)},
        {node(R"({"maskType":{"email":null},"dataFormat":["false","float"],"shouldMaskColumn":true,"index":-1,"q":1})"),
         "error: invalid type: string \"false\", expected a boolean"},
        {node(R"({"maskType":{"email":null},"dataFormat":[false,{"float":null}],"shouldMaskColumn":true,"index":-1,"q":1})"),
         node(column)},
        {node(R"([-1,null,true,{"isNullable":false,"dataType":"float"},"email"])"), node(column)},
        // Repeated indexes and names are the node compiler's concern, not the reader's.
        {node(R"([0,"a",false,[true,"string"],"iban"],[0,"a",false,[true,"integer"],"genericString"])"),
         node(R"({"index":0,"name":"a","shouldMaskColumn":false,"dataFormat":{"isNullable":true,"dataType":"string"},"maskType":"iban"},{"index":0,"name":"a","shouldMaskColumn":false,"dataFormat":{"isNullable":true,"dataType":"integer"},"maskType":"genericString"})")},
        {node("", "1"), node("", "1.0")},
        {node("", "0.1"), node("", "0.1")},
        {node("", "1e39"), "error: invalid value: floating point `1e39`, expected f32"},
        {node("", "null"), "error: invalid type: null, expected f32"},

        {node(R"([0,null,true,{"isNullable":false,"dataType":"float"}])"),
         "error: invalid length 4, expected struct SyntheticNodeColumn with 5 elements"},
        {node(R"({"index":2147483648,"shouldMaskColumn":true,"dataFormat":[true,"string"],"maskType":"name"})"),
         "error: invalid value: integer `2147483648`, expected i32"},
        {node(R"({"index":1.0,"shouldMaskColumn":true,"dataFormat":[true,"string"],"maskType":"name"})"),
         "error: invalid type: floating point `1.0`, expected i32"},
        {node(R"({"index":0,"shouldMaskColumn":true,"dataFormat":[true,"string"],"maskType":"Email"})"),
         "error: unknown variant `Email`, expected one of `genericString`, `genericNumber`, `name`, `address`, `postcode`, `phoneNumber`, `socialSecurityNumber`, `email`, `date`, `timestamp`, `iban`"},
        {node(R"({"index":0,"shouldMaskColumn":true,"dataFormat":[true,"Float"],"maskType":"name"})"),
         "error: unknown variant `Float`, expected one of `integer`, `float`, `string`"},
        {node(R"({"index":0,"shouldMaskColumn":true,"maskType":"name"})"), "error: missing field `dataFormat`"},
        {node(R"({"name":"n","shouldMaskColumn":true,"dataFormat":[true,"string"],"maskType":"name"})"),
         "error: missing field `index`"},
        {node(R"(1)"), "error: invalid type: integer `1`, expected struct SyntheticNodeColumn"},
        {R"({"staticContentSpecificationId":"st","synthSpecificationId":"sy","columns":[],"dependency":"d","outputOriginalDataStatistics":true,"epsilon":1,"enableLogsOnError":false})",
         "error: missing field `enableLogsOnSuccess`"},
        {R"(["st","sy",[],"d",true,1,false])", "error: invalid length 7, expected struct SyntheticDataComputationNode with 8 elements"},
        {R"({"dependency":"a","dependency":"b"})", "error: duplicate field `dependency`"},
        {"null", "error: invalid type: null, expected struct SyntheticDataComputationNode"},
    };
    check_cases<ds::SyntheticDataComputationNode>(cases);
}

TEST(SyntheticDataComputationNode, WorkerConfigurationKeepsMaskedColumns) {
    const auto n = zrc::json::from_str<ds::SyntheticDataComputationNode>(node(
        R"([4,"kept",true,[true,"float"],"iban"],[1,"dropped",false,[false,"integer"],"email"],[-2,null,true,[false,"string"],"genericString"],[0,"x",true,[false,"integer"],"phoneNumber"])",
        "0.25"));
    const auto config = ds::synthetic_data_worker_configuration(n);
    // Data types go out as integer 0, string 1, float 2; mask types by their position.
    const std::vector<sd::SyntheticDataColumn> expected = {
        {4, sd::SyntheticDataColumnFormat{2, true}, sd::SyntheticDataColumnMask{10}},
        {static_cast<std::uint32_t>(-2), sd::SyntheticDataColumnFormat{1, false}, sd::SyntheticDataColumnMask{0}},
        {0, sd::SyntheticDataColumnFormat{0, false}, sd::SyntheticDataColumnMask{5}},
    };
    EXPECT_EQ(config.columns, expected);
    EXPECT_TRUE(config.output_original_data_statistics);
    EXPECT_EQ(config.epsilon, 0.25f);

    const auto unmasked = zrc::json::from_str<ds::SyntheticDataComputationNode>(
        node(R"([1,"a",false,[false,"integer"],"email"])"));
    EXPECT_TRUE(ds::synthetic_data_worker_configuration(unmasked).columns.empty());
}

}  // namespace
