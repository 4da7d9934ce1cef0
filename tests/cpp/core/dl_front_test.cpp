// Data labs: the enclave specification and creation records, the features and flags of new labs
// in every computation version, the dataset validation configurations and the numEmbeddings limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json.hpp"
#include "json/support.hpp"
#include "zrc/data_lab/data_room/data_lab.hpp"
#include "zrc/data_lab/shared/config.hpp"
#include "zrc/data_lab/tables.hpp"
#include "zrc/error/error.hpp"

namespace {

namespace json = zrc::json;
namespace dl = zrc::data_lab;
using dl::shared::EnclaveSpecification;
using format_types::v0::FormatType;
using format_types::v0::HashingAlgorithm;
using json_test::buffered_error_of;
using json_test::error_of;

TEST(DlEnclaveSpecification, ReadsBothFormsAndRefusesWhatIsNoSpecification) {
    const auto spec = EnclaveSpecification::from_json(R"({"x":[1],"workerProtocol":4294967295,"id":"a","attestationProtoBase64":"!"})");
    EXPECT_EQ(spec.to_json(), R"({"id":"a","attestationProtoBase64":"!","workerProtocol":4294967295})");
    EXPECT_EQ(EnclaveSpecification::from_json(R"(["a","!",4294967295])"), spec);
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c : std::initializer_list<Case>{
             {R"(["a","b"])", "invalid length 2, expected struct EnclaveSpecification with 3 elements at line 1 column 9"},
             {R"(["a","b",1,2])", "trailing characters at line 1 column 12"},
             {R"({"id":"a","attestationProtoBase64":"b","workerProtocol":4294967296})",
              "invalid value: integer `4294967296`, expected u32 at line 1 column 66"},
             {R"({"id":"a","attestationProtoBase64":"b","workerProtocol":"1"})",
              R"(invalid type: string "1", expected u32 at line 1 column 59)"},
             {R"({"workerProtocol":1})", "missing field `id` at line 1 column 20"},
             {"3", "invalid type: integer `3`, expected struct EnclaveSpecification at line 1 column 1"},
         }) {
        EXPECT_EQ(error_of<EnclaveSpecification>(c.text), c.error) << c.text;
    }
    EXPECT_EQ(buffered_error_of<EnclaveSpecification>(R"({"id":"a","id":"b"})"), "duplicate field `id`");
}

TEST(DlCreationRecords, ShapesAndDefaults) {
    const std::string enclave = R"(["e","AA==",1])";
    const std::string head = R"("i","n","p@p",)";
    const std::string tail = R"(3,"EMAIL",null,"pem",)" + enclave + "," + enclave;
    // v0 and v1: 11 members; v2 and v3: hasSegments too; v4 to v6: forceSparkValidation may be left out
    const auto v0 = json::from_str<dl::v1::CreateDataLabComputeV1>("[" + head + "true,false," + tail + "]");
    EXPECT_TRUE(v0.hasDemographics);
    EXPECT_TRUE(error_of<dl::v0::CreateDataLabComputeV0>("[" + head + "true," + tail + "]")
                    .starts_with("invalid type: integer `3`, expected a boolean"));
    const auto v5 = json::from_str<dl::v5::CreateDataLabComputeV5>("[" + head + "true,false,false," + tail + "]");
    EXPECT_FALSE(v5.forceSparkValidation);
    EXPECT_TRUE(error_of<dl::v5::CreateDataLabComputeV5>("[" + head + "true,false," + tail + "]")
                    .starts_with("invalid type: integer `3`, expected a boolean"));
    // A version writes its own members only, and reads back what it wrote.
    const std::string v0_text = json::to_string(v0), v5_text = json::to_string(v5);
    EXPECT_TRUE(v0_text.starts_with(R"({"id":"i","name":"n","publisherEmail":"p@p","hasDemographics":true,)")) << v0_text;
    for (const char* absent : {"hasSegments", "forceSparkValidation", "dropInvalidRows"}) {
        EXPECT_EQ(v0_text.find(absent), std::string::npos) << v0_text;
    }
    EXPECT_EQ(v5_text.find("dropInvalidRows"), std::string::npos) << v5_text;
    EXPECT_TRUE(v5_text.ends_with(R"(,"forceSparkValidation":false})")) << v5_text;
    EXPECT_EQ(json::from_str<dl::v1::CreateDataLabComputeV1>(v0_text), v0);
    EXPECT_EQ(json::from_str<dl::v5::CreateDataLabComputeV5>(v5_text), v5);
    EXPECT_EQ(error_of<dl::v3::CreateDataLabComputeV3>("[]"),
              "invalid length 0, expected struct CreateDataLabComputeV3 with 12 elements at line 1 column 2");
    EXPECT_EQ(error_of<dl::v2::CreateDataLabComputeV2>("null"),
              "invalid type: null, expected struct CreateDataLabComputeV2 at line 1 column 4");
}

std::vector<std::string> names(const std::vector<zrc::feature::RequirementFlag>& flags) {
    std::vector<std::string> out;
    for (const auto& f : flags) out.push_back(f.name);
    return out;
}

TEST(DlCreation, FeaturesAndFlagsOfTheLaterVersions) {
    using Features = std::vector<std::string>;
    const dl::shared::CreateSwitches off{.has_segments = false};
    const auto v9 = dl::data_room::offer_of_new_lab(9, off, FormatType::STRING, std::nullopt);
    EXPECT_EQ(v9.features, (Features{"FIXED_VALIDATION_DROP_DUPLICATES_BUG",
                                     "FIXED_VALIDATION_DROP_DUPLICATES_BUG_PANDAS", "COMPUTE_STATISTICS",
                                     "VALIDATE_MATCHING", "OPTIONAL_SEGMENTS_DATASET", "FIXED_DEMOGRAPHICS_NA_BUG",
                                     "FIXED_SEGMENTS_DIST_DEDUPE_BUG", "MDCR_DATA_NODE_NAMES"}));
    EXPECT_EQ(names(v9.provides.required), (Features{"MULTIPLE_MATCHING_ID"}));
    for (std::size_t v = 10; v <= 12; ++v) EXPECT_EQ(dl::data_room::offer_of_new_lab(v, off, FormatType::STRING, {}).features, v9.features);

    const dl::shared::CreateSwitches on{true, true, true, true, true};
    const auto v15 = dl::data_room::offer_of_new_lab(15, on, FormatType::EMAIL, HashingAlgorithm::SHA256_HEX);
    EXPECT_EQ(v15.features.size(), 16U);
    EXPECT_EQ(v15.features.front(), "USE_ANNOTATED_PARQUET_VALIDATION");
    EXPECT_EQ(v15.features.back(), "DROP_INVALID_ROWS");
    EXPECT_EQ(names(v15.provides.optional),
              (Features{"MATCHING_DATA", "SEGMENTS_DATA", "DEMOGRAPHICS_DATA", "EMBEDDINGS_DATA",
                        "MATCHING_DATA_USER_ID_FORMAT", "MATCHING_DATA_USER_ID_HASHING_ALGORITHM"}));
    EXPECT_EQ(names(v15.provides.required), (Features{"MULTIPLE_MATCHING_ID", "DROP_INVALID_ROWS"}));
    // v0 requires nothing; the Spark switch has no feature before v4
    const auto v3 = dl::data_room::offer_of_new_lab(3, on, FormatType::EMAIL, {});
    EXPECT_EQ(v3.features.size(), 6U);
    EXPECT_TRUE(dl::data_room::offer_of_new_lab(0, on, FormatType::EMAIL, {}).provides.required.empty());
}

TEST(DlValidationConfigs, ColumnsAndUniqueness) {
    const auto text = [](const validation_config::ValidationConfig& c) { return json::to_string(c); };
    EXPECT_EQ(text(dl::v0::users_validation_config(FormatType::EMAIL, HashingAlgorithm::SHA256_HEX)),
              R"({"version":"v0","config":{"columns":[{"name":"user_id","formatType":"STRING","allowNull":false},)"
              R"({"name":"matching_id","formatType":"HASH_SHA256_HEX","allowNull":false}],)"
              R"("table":{"uniqueness":{"uniqueKeys":[{"columns":[0]},{"columns":[1]}]}}}})");
    EXPECT_EQ(text(dl::v1::matching_validation_config(FormatType::EMAIL, std::nullopt)),
              R"({"version":"v0","config":{"columns":[{"name":"user_id","formatType":"STRING","allowNull":false},)"
              R"({"name":"matching_id","formatType":"EMAIL","allowNull":false}],)"
              R"("table":{"uniqueness":{"uniqueKeys":[{"columns":[0,1]}]}}}})");
    EXPECT_EQ(text(dl::v6::demographics_validation_config()),
              R"({"version":"v0","config":{"columns":[{"name":"user_id","formatType":"STRING","allowNull":false},)"
              R"({"name":"age","formatType":"STRING","allowNull":true},{"name":"gender","formatType":"STRING","allowNull":true}],)"
              R"("table":{"uniqueness":{"uniqueKeys":[{"columns":[0]}]}}}})");
    EXPECT_EQ(text(dl::v0::embeddings_validation_config(0)),
              R"({"version":"v0","config":{"columns":[{"name":"user_id","formatType":"STRING","allowNull":false},)"
              R"({"name":"scope","formatType":"STRING","allowNull":true}],)"
              R"("table":{"uniqueness":{"uniqueKeys":[{"columns":[0,1]}]}}}})");
    const auto twelve = std::get<0>(dl::v6::embeddings_validation_config(12));
    ASSERT_EQ(twelve.columns.size(), 14U);
    EXPECT_EQ(*twelve.columns.back().name, "e11");
    EXPECT_EQ(twelve.columns.back().formatType, FormatType::FLOAT);
}

TEST(DlLimits, NumEmbeddingsAboveTheLimitIsRefused) {
    EXPECT_NO_THROW(zrc::media::check_num_embeddings(65536));
    for (std::uint64_t n : {65537ULL, 18446744073709551615ULL}) {
        try {
            dl::v5::embeddings_validation_config(n);
            ADD_FAILURE() << n;
        } catch (const zrc::error::CompileError& e) {
            EXPECT_EQ(e.text(), "numEmbeddings " + std::to_string(n) + " exceeds the limit of 65536");
        }
    }
}

TEST(DlConfig, BothForms) {
    EXPECT_EQ(dl::v0::data_room_to_data_room_config(false, true).to_json(),
              R"({"dataset_users":{"path":"/input/dataset_users"},"dataset_segments":{"path":"/input/dataset_segments"},)"
              R"("dataset_embeddings":{"path":"/input/dataset_embeddings"}})");
    const dl::v6::DataLabConfigV1 users_only{{"/input/u"}, {}, {}, {}};
    EXPECT_EQ(users_only.to_json(),
              R"({"dataset_users":{"path":"/input/u"},"dataset_segments":null,"dataset_demographics":null,"dataset_embeddings":null})");
}

}  // namespace
