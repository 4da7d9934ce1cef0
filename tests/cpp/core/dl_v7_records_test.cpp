// The computation and creation records of data lab v7 to v15: the two JSON forms, defaults,
// refusals with their texts, the canonical text written, and the version's name in its texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dl_late_support.hpp"

namespace {

using namespace dl_late_test;
namespace json = zrc::json;

const std::string DRIVER = R"({"id":"driver","attestationProtoBase64":"AA==","workerProtocol":3})";
const std::string PYTHON = R"({"id":"python","attestationProtoBase64":"AA==","workerProtocol":5})";

std::string compute_object(const std::string& extra = "") {
    return R"({"id":"lab-id","name":"Lab","publisherEmail":"pub@p","numEmbeddings":2,"matchingIdFormat":"EMAIL",)" +
           extra + R"("authenticationRootCertificatePem":"PEM","driverEnclaveSpecification":)" + DRIVER +
           R"(,"pythonEnclaveSpecification":)" + PYTHON + "}";
}

const std::string CANONICAL =
    R"({"id":"lab-id","name":"Lab","publisherEmail":"pub@p","numEmbeddings":2,"matchingIdFormat":"EMAIL",)"
    R"("matchingIdHashingAlgorithm":null,"authenticationRootCertificatePem":"PEM","driverEnclaveSpecification":)" +
    DRIVER + R"(,"pythonEnclaveSpecification":)" + PYTHON + "}";

template <class Record>
Record from_value(const std::string& text) {
    return json::from_value<Record>(json::from_str<json::Value>(text));
}

template <class Record>
std::string value_error(const std::string& text) {
    return error_of([&] { from_value<Record>(text); });
}

TEST(DlLateRecords, ComputeReadsBothFormsAndWritesOneText) {
    using R = dl::v12::DataLabComputeV12;
    const std::vector<std::string> accepted = {
        compute_object(),
        compute_object(R"("extra":[{"a":1}],"matchingIdHashingAlgorithm":null,"extra":null,)"),
        R"(["lab-id","Lab","pub@p",2,{"EMAIL":null},null,"PEM",)" + DRIVER + "," + PYTHON + "]",
        // Escapes in a key are resolved before matching.
        replaced(compute_object(), R"("name")", R"("n\u0061me")"),
    };
    for (const auto& text : accepted) {
        const R record = from_value<R>(text);
        EXPECT_EQ(static_cast<const dl::shared::ComputeFields&>(record), compute()) << text;
        EXPECT_EQ(json::to_string(record), CANONICAL);
    }
    auto hashed = from_value<R>(compute_object(R"("matchingIdHashingAlgorithm":"SHA256_HEX",)"));
    EXPECT_EQ(hashed.matchingIdHashingAlgorithm, format_types::v0::HashingAlgorithm::SHA256_HEX);
    for (const std::string n : {"0", "18446744073709551615"}) {
        const std::string text = replaced(compute_object(), R"("numEmbeddings":2)", R"("numEmbeddings":)" + n);
        EXPECT_EQ(json::to_string(from_value<R>(text)),
                  replaced(CANONICAL, R"("numEmbeddings":2)", R"("numEmbeddings":)" + n));
    }
}

TEST(DlLateRecords, ComputeRefusals) {
    using R7 = dl::v7::DataLabComputeV7;
    const struct {
        std::string text, error;
    } cases[] = {
        {"{}", "missing field `id`"},
        {replaced(compute_object(), R"("id")", R"("ID")"), "missing field `id`"},
        {compute_object(R"("matchingIdHashingAlgorithm":null,"matchingIdHashingAlgorithm":null,)"),
         "duplicate field `matchingIdHashingAlgorithm`"},
        {compute_object(R"("name":"Lab",)"), "duplicate field `name`"},
        {R"({"numEmbeddings":"3"})", "invalid type: string \"3\", expected u64"},
        {R"({"matchingIdFormat":"email"})",
         "unknown variant `email`, expected one of `STRING`, `INTEGER`, `FLOAT`, `EMAIL`, `DATE_ISO8601`, "
         "`PHONE_NUMBER_E164`, `HASH_SHA256_HEX`"},
        {R"({"matchingIdHashingAlgorithm":"MD5"})", "unknown variant `MD5`, expected `SHA256_HEX`"},
        {"[]", "invalid length 0, expected struct DataLabComputeV7 with 9 elements"},
        {R"(["lab-id","Lab","pub@p",2,"EMAIL",null,"PEM",)" + DRIVER + "]",
         "invalid length 8, expected struct DataLabComputeV7 with 9 elements"},
        {R"(["lab-id","Lab","pub@p",2,"EMAIL",null,"PEM",)" + DRIVER + "," + PYTHON + ",0]",
         "invalid length 10, expected 9 elements in sequence"},
        {"5", "invalid type: integer `5`, expected struct DataLabComputeV7"},
        {R"({"driverEnclaveSpecification":["a","b"]})",
         "invalid length 2, expected struct EnclaveSpecification with 3 elements"},
    };
    for (const auto& c : cases) EXPECT_EQ(value_error<R7>(c.text), c.error) << c.text;
    // (How the value found is described is the reader's own; no caller sees these texts.)
    EXPECT_TRUE(value_error<R7>("null").ends_with(", expected struct DataLabComputeV7"));
    // A member value of the wrong kind is reported before absent members; numbers that are no u64.
    for (const std::string n : {"-1", "1.0", "1e3", "null", "18446744073709551616"}) {
        const std::string error = value_error<R7>(R"({"numEmbeddings":)" + n + "}");
        EXPECT_TRUE(error.starts_with("invalid type: ") || error.starts_with("invalid value: ")) << n << ": " << error;
    }
    EXPECT_EQ(value_error<dl::v15::DataLabComputeV15>("[]"),
              "invalid length 0, expected struct DataLabComputeV15 with 9 elements");
}

std::string create_object(const std::string& extra = "") {
    return R"({"id":"lab-id","name":"Lab","publisherEmail":"pub@p","hasSegments":true,"hasDemographics":false,)"
           R"("hasEmbeddings":true,"numEmbeddings":2,"matchingIdFormat":"EMAIL",)" + extra +
           R"("authenticationRootCertificatePem":"PEM","driverEnclaveSpecification":)" + DRIVER +
           R"(,"pythonEnclaveSpecification":)" + PYTHON + "}";
}

std::string create_array(int n) {
    const std::vector<std::string> members = {R"("lab-id")", R"("Lab")", R"("pub@p")", "true", "false", "true", "2",
                                              R"("EMAIL")", "null", R"("PEM")", DRIVER, PYTHON, "true", "false", "true"};
    std::string out = "[";
    for (int i = 0; i < n; ++i) out += (i ? "," : "") + members[i];
    return out + "]";
}

template <class Record>
std::string text_error(const std::string& text) {
    return error_of([&] { json::from_str<Record>(text); });
}

TEST(DlLateRecords, CreationDefaultsAndForms) {
    using C = dl::v7::CreateDataLabComputeV7;
    const C full = json::from_str<C>(create_object());
    EXPECT_TRUE(full.hasSegments && full.hasEmbeddings && !full.hasDemographics);
    EXPECT_FALSE(full.forceSparkValidation);
    EXPECT_TRUE(full.dropInvalidRows);
    EXPECT_FALSE(full.matchingIdHashingAlgorithm);
    EXPECT_EQ(json::from_str<C>(create_array(12)), full);
    const C thirteen = json::from_str<C>(create_array(13));
    EXPECT_TRUE(thirteen.forceSparkValidation && thirteen.dropInvalidRows);
    const C fourteen = json::from_str<C>(create_array(14));
    EXPECT_FALSE(fourteen.dropInvalidRows);
    const C set = json::from_str<C>(create_object(R"("forceSparkValidation":true,"dropInvalidRows":false,)"));
    EXPECT_TRUE(set.forceSparkValidation);
    EXPECT_FALSE(set.dropInvalidRows);
    // The same input read as v15 gives the same members; the computation takes nine of them.
    const auto v15 = json::from_str<dl::v15::CreateDataLabComputeV15>(create_object());
    EXPECT_EQ(static_cast<const dl::shared::CreateFields&>(v15), static_cast<const dl::shared::CreateFields&>(full));
    EXPECT_EQ(dl::shared::take_compute(dl::shared::CreateFields(full)), compute());
    // Unknown keys are skipped with their nested values.
    std::string deep = R"("deep":)";
    deep.append(100, '[').append(R"({"a":1})").append(100, ']').append(",");
    EXPECT_EQ(json::from_str<C>(create_object(deep)), full);
}

TEST(DlLateRecords, CreationRefusals) {
    using C = dl::v9::CreateDataLabComputeV9;
    const struct {
        std::string text, error;
    } cases[] = {
        {"{}", "missing field `id` at line 1 column 2"},
        {replaced(replaced(create_object(), R"("hasDemographics":false,)", ""), R"(,"pythonEnclaveSpecification":)" + PYTHON, ""),
         "missing field `hasDemographics`"},
        {create_object(R"("dropInvalidRows":null,)"), "invalid type: null, expected a boolean"},
        {create_object(R"("matchingIdHashingAlgorithm":null,"matchingIdHashingAlgorithm":"SHA256_HEX",)"),
         "duplicate field `matchingIdHashingAlgorithm`"},
        {create_array(11), "invalid length 11, expected struct CreateDataLabComputeV9 with 14 elements"},
        {create_array(0), "invalid length 0, expected struct CreateDataLabComputeV9 with 14 elements"},
        {create_array(15), "trailing characters"},
        {"5", "invalid type: integer `5`, expected struct CreateDataLabComputeV9"},
        {R"("x")", "invalid type: string \"x\", expected struct CreateDataLabComputeV9"},
        {create_object(R"("matchingIdHashingAlgorithm":"MD5",)"), "unknown variant `MD5`, expected `SHA256_HEX`"},
        {create_object(R"("deep":[}],)"), "expected value"},
    };
    for (const auto& c : cases) {
        const std::string error = text_error<C>(c.text);
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text << "\n" << error;
        EXPECT_NE(error.find(" at line 1 column "), std::string::npos) << error;
    }
    EXPECT_EQ(text_error<C>(replaced(create_object(), R"("numEmbeddings":2)", R"("numEmbeddings":-1)")).rfind("invalid value: integer `-1`", 0), 0U);
    EXPECT_EQ(text_error<C>(replaced(create_object(), R"("numEmbeddings":2)", R"("numEmbeddings":2.0)")).rfind("invalid type: floating point `2.0`", 0), 0U);
}

}  // namespace
