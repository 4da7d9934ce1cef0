#include <gtest/gtest.h>

#include "core/ds_shared_record_cases.hpp"
#include "zrc/data_science/shared/node_v2_parts.hpp"

namespace ds = zrc::data_science::shared;
namespace v4 = zrc::data_science::shared;
using ds_shared_test::Case;
using ds_shared_test::check_cases;

namespace {

TEST(LeafNodeV2, Json) {
    const char* const table =
        R"({"isRequired":false,"kind":{"table":{"columns":[{"name":"c","dataFormat":{"isNullable":true,"dataType":"float"},"validation":{"formatType":"INTEGER","allowNull":false}}],"validationNode":{"staticContentSpecificationId":"st","pythonSpecificationId":"py","validation":{"allowEmpty":true},"dropInvalidRows":false}}}})";
    const Case cases[] = {
        {R"({"isRequired":true,"kind":{"raw":{}}})", R"({"isRequired":true,"kind":{"raw":{}}})"},
        {R"({"kind":{"raw":{"x":[1]}},"isRequired":true,"y":null})", R"({"isRequired":true,"kind":{"raw":{}}})"},
        {R"([true,{"raw":[]}])", R"({"isRequired":true,"kind":{"raw":{}}})"},
        {table, table},
        {R"([false,{"table":[[["c",[true,{"float":null}],{"formatType":"INTEGER","allowNull":false}]],["st","py",{"allowEmpty":true},false]]}])",
         table},
        {R"({"isRequired":true,"kind":{"table":{"columns":[],"validationNode":{"staticContentSpecificationId":"st","pythonSpecificationId":"py","validation":{}}}}})",
         R"({"isRequired":true,"kind":{"table":{"columns":[],"validationNode":{"staticContentSpecificationId":"st","pythonSpecificationId":"py","validation":{}}}}})"},

        {R"({"isRequired":true,"kind":"raw"})", "error: invalid type: unit variant, expected newtype variant"},
        {R"({"isRequired":true,"kind":{"raw":{},"table":{}}})", "error: expected value"},
        {R"({"isRequired":true,"kind":{}})", "error: expected value"},
        {R"({"isRequired":true,"kind":{"file":{}}})", "error: unknown variant `file`, expected `raw` or `table`"},
        {R"({"isRequired":true,"kind":{"raw":[1]}})", "error: trailing characters"},
        {R"({"isRequired":true,"kind":{"raw":null}})", "error: invalid type: null, expected struct RawLeafNode"},
        {R"({"isRequired":true,"kind":[]})", "error: expected value"},
        {R"({"kind":{"raw":{}}})", "error: missing field `isRequired`"},
        {"{}", "error: missing field `isRequired`"},
        {"[true]", "error: invalid length 1, expected struct LeafNodeV2 with 2 elements"},
        {R"([true,{"raw":{}},1])", "error: trailing characters"},
        {R"({"isRequired":1})", "error: invalid type: integer `1`, expected a boolean"},
        {R"({"isRequired":true,"isRequired":true})", "error: duplicate field `isRequired`"},
        {R"("leaf")", "error: invalid type: string \"leaf\", expected struct LeafNodeV2"},
        {R"({"isRequired":true,"kind":{"table":{"columns":[]}}})", "error: missing field `validationNode`"},
        {R"({"isRequired":true,"kind":{"table":[[]]}})", "error: invalid length 1, expected struct TableLeafNodeV2 with 2 elements"},
        {R"({"isRequired":true,"kind":{"table":{"columns":[["c",[true,"float"]]]}}})",
         "error: invalid length 2, expected struct TableLeafNodeColumnV2 with 3 elements"},
        {R"({"isRequired":true,"kind":{"table":{"columns":[{"name":"c","validation":{"formatType":"STRING","allowNull":true}}]}}})",
         "error: missing field `dataFormat`"},
        {R"({"isRequired":true,"kind":{"table":{"columns":[7]}}})",
         "error: invalid type: integer `7`, expected struct TableLeafNodeColumnV2"},
    };
    check_cases<v4::LeafNodeV2>(cases);
}

TEST(ValidationNodeV2, Json) {
    const Case cases[] = {
        {R"({"staticContentSpecificationId":"s","pythonSpecificationId":"p","validation":{}})",
         R"({"staticContentSpecificationId":"s","pythonSpecificationId":"p","validation":{}})"},
        {R"({"staticContentSpecificationId":"s","pythonSpecificationId":"p","validation":{},"dropInvalidRows":null})",
         R"({"staticContentSpecificationId":"s","pythonSpecificationId":"p","validation":{}})"},
        {R"(["s","p",{},true])", R"({"staticContentSpecificationId":"s","pythonSpecificationId":"p","validation":{},"dropInvalidRows":true})"},
        {R"(["s","p",{},null])", R"({"staticContentSpecificationId":"s","pythonSpecificationId":"p","validation":{}})"},
        // In the array form the optional flag's place must be filled, with null at least.
        {R"(["s","p",{}])", "error: invalid length 3, expected struct ValidationNodeV2 with 4 elements"},
        {R"({"staticContentSpecificationId":"s","pythonSpecificationId":"p"})", "error: missing field `validation`"},
        {"[]", "error: invalid length 0, expected struct ValidationNodeV2 with 4 elements"},
        {"1.5", "error: invalid type: floating point `1.5`, expected struct ValidationNodeV2"},
    };
    check_cases<v4::ValidationNodeV2>(cases);
}

TEST(ColumnDataFormat, Json) {
    const Case cases[] = {
        {R"({"isNullable":true,"dataType":"integer"})", R"({"isNullable":true,"dataType":"integer"})"},
        {R"({"dataType":{"string":null},"isNullable":false})", R"({"isNullable":false,"dataType":"string"})"},
        {R"([false,"float"])", R"({"isNullable":false,"dataType":"float"})"},
        {R"({"isNullable":true,"dataType":"Float"})", "error: unknown variant `Float`, expected one of `integer`, `float`, `string`"},
        {R"({"isNullable":true,"dataType":{"float":1}})", "error: invalid type: integer `1`, expected unit"},
        {R"({"isNullable":true})", "error: missing field `dataType`"},
        {"[true]", "error: invalid length 1, expected struct ColumnDataFormat with 2 elements"},
        {R"("integer")", "error: invalid type: string \"integer\", expected struct ColumnDataFormat"},
    };
    check_cases<ds::ColumnDataFormat>(cases);
}

TEST(PostComputationNode, Json) {
    const Case cases[] = {
        {R"({"useMockBackend":true,"dependency":"d","specificationId":"s"})",
         R"({"specificationId":"s","dependency":"d","useMockBackend":true})"},
        {R"(["s","d",false])", R"({"specificationId":"s","dependency":"d","useMockBackend":false})"},
        {R"(["s","d"])", "error: invalid length 2, expected struct PostComputationNode with 3 elements"},
        {R"({"specificationId":"s","dependency":"d"})", "error: missing field `useMockBackend`"},
        {"false", "error: invalid type: boolean `false`, expected struct PostComputationNode"},
    };
    check_cases<v4::PostComputationNode>(cases);
}

}  // namespace
