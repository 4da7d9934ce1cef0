#include <gtest/gtest.h>

#include "core/ds_shared_record_cases.hpp"
#include "zrc/data_science/shared/node_v6_parts.hpp"

namespace v6 = zrc::data_science::shared;
using ds_shared_test::Case;
using ds_shared_test::check_cases;

namespace {

TEST(AwsConfig, Json) {
    const Case cases[] = {
        {R"({"bucket":"b","region":"r"})", R"({"objectKey":null,"bucket":"b","region":"r"})"},
        {R"({"region":"r","objectKey":"k/x.csv","bucket":"b","other":{}})", R"({"objectKey":"k/x.csv","bucket":"b","region":"r"})"},
        {R"([null,"b","r"])", R"({"objectKey":null,"bucket":"b","region":"r"})"},
        {R"(["k","b"])", "error: invalid length 2, expected struct AwsConfig with 3 elements"},
        {R"({"objectKey":"k","bucket":"b"})", "error: missing field `region`"},
        {R"({"bucket":"b","bucket":"b"})", "error: duplicate field `bucket`"},
        {"7", "error: invalid type: integer `7`, expected struct AwsConfig"},
    };
    check_cases<v6::AwsConfig>(cases);
}

TEST(ExportNodeDependency, Json) {
    const Case cases[] = {
        {R"({"exportType":{"raw":[]},"name":"n"})", R"({"name":"n","exportType":{"raw":[]}})"},
        {R"(["n",{"zipSingleFile":"report.csv"}])", R"({"name":"n","exportType":{"zipSingleFile":"report.csv"}})"},
        {R"({"name":"n","exportType":{"zipAllFiles":[]}})", R"({"name":"n","exportType":{"zipAllFiles":[]}})"},
        {R"({"name":"n","exportType":"raw"})", "error: invalid type: unit variant, expected tuple variant"},
        {R"({"name":"n","exportType":"zipSingleFile"})", "error: invalid type: unit variant, expected newtype variant"},
        {R"({"name":"n","exportType":{"raw":[1]}})", "error: trailing characters"},
        // Members without content are named by their type in these texts, not by their key.
        {R"({"name":"n","exportType":{"raw":{}}})", "error: invalid type: map, expected tuple variant ExportType::Raw"},
        {R"({"name":"n","exportType":{"zipAllFiles":null}})",
         "error: invalid type: null, expected tuple variant ExportType::ZipAllFiles"},
        {R"({"name":"n","exportType":{"zipSingleFile":[]}})", "error: invalid type: sequence, expected a string"},
        {R"({"name":"n","exportType":{"raw":[],"zipAllFiles":[]}})", "error: expected value"},
        {R"({"name":"n","exportType":{"Raw":[]}})",
         "error: unknown variant `Raw`, expected one of `raw`, `zipSingleFile`, `zipAllFiles`"},
        {R"({"name":"n","exportType":null})", "error: expected value"},
        {R"({"name":"n"})", "error: missing field `exportType`"},
        {R"(["n"])", "error: invalid length 1, expected struct ExportNodeDependency with 2 elements"},
        {R"("n")", "error: invalid type: string \"n\", expected struct ExportNodeDependency"},
    };
    check_cases<v6::ExportNodeDependency>(cases);
}

TEST(PreviewComputationNode, Json) {
    const Case cases[] = {
        {R"({"quotaBytes":0,"dependency":"d"})", R"({"dependency":"d","quotaBytes":0})"},
        {R"(["d",18446744073709551615])", R"({"dependency":"d","quotaBytes":18446744073709551615})"},
        {R"({"dependency":"d","quotaBytes":-1})", "error: invalid value: integer `-1`, expected u64"},
        {R"({"dependency":"d","quotaBytes":1.5})", "error: invalid type: floating point `1.5`, expected u64"},
        {R"({"dependency":"d"})", "error: missing field `quotaBytes`"},
        {R"(["d"])", "error: invalid length 1, expected struct PreviewComputationNode with 2 elements"},
        {R"({"quotaBytes":1,"quotaBytes":2})", "error: duplicate field `quotaBytes`"},
        {"null", "error: invalid type: null, expected struct PreviewComputationNode"},
    };
    check_cases<v6::PreviewComputationNode>(cases);
}

TEST(DatasetSinkComputationNode, Json) {
    const char* const written =
        R"({"input":{"dependency":"d","datasetName":"ds","inputDataType":{"zip":{"files":["a.csv","b.csv"]}}},"encryptionKeyDependency":{"dependency":"k","isKeyHexEncoded":true},"specificationId":"s","datasetImportId":"imp"})";
    const Case cases[] = {
        {written, written},
        {R"({"specificationId":"s","encryptionKeyDependency":["k",false],"input":["d","ds",{"raw":[]}]})",
         R"({"input":{"dependency":"d","datasetName":"ds","inputDataType":{"raw":[]}},"encryptionKeyDependency":{"dependency":"k","isKeyHexEncoded":false},"specificationId":"s","datasetImportId":null})"},
        {R"([["d","ds",{"zip":{"all":[]}}],["k",true],"s",null])",
         R"({"input":{"dependency":"d","datasetName":"ds","inputDataType":{"zip":{"all":[]}}},"encryptionKeyDependency":{"dependency":"k","isKeyHexEncoded":true},"specificationId":"s","datasetImportId":null})"},
        {R"([["d","ds",{"zip":{"files":[]}}],["k",true],"s","i"])",
         R"({"input":{"dependency":"d","datasetName":"ds","inputDataType":{"zip":{"files":[]}}},"encryptionKeyDependency":{"dependency":"k","isKeyHexEncoded":true},"specificationId":"s","datasetImportId":"i"})"},

        // One input, not a list: a list is the array form of the input record.
        {R"({"input":[{"dependency":"d","datasetName":"ds","inputDataType":{"raw":[]}}]})",
         "error: invalid type: map, expected a string"},
        {R"({"input":{"dependency":"d","datasetName":"ds","inputDataType":"raw"}})",
         "error: invalid type: unit variant, expected tuple variant"},
        {R"({"input":{"dependency":"d","datasetName":"ds","inputDataType":"zip"}})",
         "error: invalid type: unit variant, expected newtype variant"},
        {R"({"input":{"dependency":"d","datasetName":"ds","inputDataType":{"zip":"all"}}})",
         "error: invalid type: unit variant, expected tuple variant"},
        {R"({"input":{"dependency":"d","datasetName":"ds","inputDataType":{"zip":{"some":[]}}}})",
         "error: unknown variant `some`, expected `all` or `files`"},
        {R"({"input":{"dependency":"d","datasetName":"ds","inputDataType":{"csv":[]}}})",
         "error: unknown variant `csv`, expected `raw` or `zip`"},
        {R"({"input":{"dependency":"d","datasetName":"ds","inputDataType":{"zip":{"files":[1]}}}})",
         "error: invalid type: integer `1`, expected a string"},
        {R"({"input":{"dependency":"d","datasetName":"ds","inputDataType":{"raw":[null]}}})", "error: trailing characters"},
        {R"({"input":{"dependency":"d","datasetName":"ds","inputDataType":{"raw":"x"}}})",
         "error: invalid type: string \"x\", expected tuple variant InputDataType::Raw"},
        {R"({"input":{"dependency":"d","datasetName":"ds","inputDataType":{"zip":{"all":{}}}}})",
         "error: invalid type: map, expected tuple variant ZipInputDataType::All"},
        {R"({"input":{"dependency":"d","datasetName":"ds","inputDataType":{"zip":[]}}})", "error: expected value"},
        {R"({"input":{"dependency":"d","datasetName":"ds"}})", "error: missing field `inputDataType`"},
        {R"({"input":["d","ds"]})", "error: invalid length 2, expected struct DatasetSinkInput with 3 elements"},
        {R"({"encryptionKeyDependency":["k"]})",
         "error: invalid length 1, expected struct DatasetSinkEncryptionKeyDependency with 2 elements"},
        {R"({"encryptionKeyDependency":"k"})",
         "error: invalid type: string \"k\", expected struct DatasetSinkEncryptionKeyDependency"},
        {R"({"input":1})", "error: invalid type: integer `1`, expected struct DatasetSinkInput"},
        {R"({"input":{"dependency":"d","datasetName":"ds","inputDataType":{"raw":[]}},"encryptionKeyDependency":["k",true]})",
         "error: missing field `specificationId`"},
        {R"([["d","ds",{"raw":[]}],["k",true],"s"])",
         "error: invalid length 3, expected struct DatasetSinkComputationNode with 4 elements"},
        {R"({"specificationId":"s","specificationId":"s"})", "error: duplicate field `specificationId`"},
        {"[[]]", "error: invalid length 0, expected struct DatasetSinkInput with 3 elements"},
        {"true", "error: invalid type: boolean `true`, expected struct DatasetSinkComputationNode"},
    };
    check_cases<v6::DatasetSinkComputationNode>(cases);
}

}  // namespace
