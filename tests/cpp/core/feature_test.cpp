#include <gtest/gtest.h>

#include <string>

#include "json/json.hpp"
#include "json/support.hpp"
#include "zrc/feature/requirement.hpp"

namespace json = zrc::json;
using namespace zrc::feature;
using format_types::v0::FormatType;
using format_types::v0::HashingAlgorithm;

namespace {

using json_test::error_of;

std::string round_trip(std::string_view text) { return json::to_string(json::from_str<RequirementFlag>(text)); }

TEST(RequirementFlag, KnownDetailsRoundTrip) {
    EXPECT_EQ(round_trip(R"({"name":"SEGMENTS_DATA","details":{"type":"DATASET"}})"),
              R"({"name":"SEGMENTS_DATA","details":{"type":"DATASET"}})");
    EXPECT_EQ(round_trip(R"({"name":"SEGMENTS_DATA","details":{"value":null,"type":"DATASET","note":1}})"),
              R"({"name":"SEGMENTS_DATA","details":{"type":"DATASET"}})");
    EXPECT_EQ(round_trip(R"(["X",{"type":"PROPERTY","value":"EMAIL"}])"),
              R"({"name":"X","details":{"type":"PROPERTY","value":"EMAIL"}})");
    EXPECT_EQ(round_trip(R"({"details":["SUPPORTED",null],"name":"X"})"), R"({"name":"X","details":{"type":"SUPPORTED"}})");
}

// Whatever does not fit reads as unknown, written back as null (which reads as unknown again).
TEST(RequirementFlag, UnknownDetails) {
    for (const char* details : {R"({"type":"PROPERTY"})", R"({"type":"SUPPORTED","value":"yes"})", R"({"type":"supported"})",
                                R"({"type":"PROPERTY","value":5})", R"({"type":"DATASET","type":"DATASET"})",
                                R"({"type":"PROPERTY","value":"a","value":"b"})", R"(["DATASET"])", R"(["DATASET",null,1])",
                                "null", R"("DATASET")", "5", "[]", "{}"}) {
        const std::string text = std::string(R"({"name":"X","details":)") + details + "}";
        EXPECT_EQ(round_trip(text), R"({"name":"X","details":null})") << details;
    }
    EXPECT_EQ(round_trip(R"({"name":"X","details":null})"), R"({"name":"X","details":null})");
}

TEST(RequirementFlag, Refusals) {
    EXPECT_EQ(error_of<RequirementFlag>(R"({"name":"X"})"), "missing field `details` at line 1 column 12");
    EXPECT_EQ(error_of<RequirementFlag>(R"({"details":null})"), "missing field `name` at line 1 column 16");
    EXPECT_EQ(error_of<RequirementFlag>(R"({"name":"X","name":"Y","details":null})"), "duplicate field `name` at line 1 column 18");
    EXPECT_EQ(error_of<RequirementFlag>(R"({"name":1,"details":null})"), "invalid type: integer `1`, expected a string at line 1 column 9");
    EXPECT_EQ(error_of<RequirementFlag>("true"), "invalid type: boolean `true`, expected struct RequirementFlag at line 1 column 4");
    EXPECT_EQ(error_of<RequirementFlag>(R"(["X"])"), "invalid length 1, expected struct RequirementFlag with 2 elements at line 1 column 5");
    EXPECT_EQ(error_of<RequirementFlag>(R"(["X",null,1])"), "trailing characters at line 1 column 11");
    EXPECT_EQ(error_of<RequirementFlag>(R"({"name":"X","details":{"type":})"), "expected value at line 1 column 31");
    EXPECT_EQ(error_of<Requirements>(R"({"optional":[]})"), "missing field `required` at line 1 column 15");
    EXPECT_EQ(error_of<Requirements>(R"({"optional":{},"required":[]})"), "invalid type: map, expected a sequence at line 1 column 12");
    EXPECT_EQ(error_of<Requirements>("5"), "invalid type: integer `5`, expected struct Requirements at line 1 column 1");
    EXPECT_EQ(error_of<Requirements>("[[]]"), "invalid length 1, expected struct Requirements with 2 elements at line 1 column 4");
}

TEST(RequirementFlag, Constructors) {
    EXPECT_EQ(json::to_string(RequirementFlag::from_matching_id_format(FormatType::PHONE_NUMBER_E164)),
              R"({"name":"MATCHING_DATA_USER_ID_FORMAT","details":{"type":"PROPERTY","value":"PHONE_NUMBER_E164"}})");
    EXPECT_EQ(json::to_string(RequirementFlag::from_matching_id_hashing_algorithm(std::nullopt)),
              R"({"name":"MATCHING_DATA_USER_ID_HASHING_ALGORITHM","details":{"type":"PROPERTY","value":"UNHASHED"}})");
    EXPECT_EQ(json::to_string(RequirementFlag::from_matching_id_hashing_algorithm(HashingAlgorithm::SHA256_HEX)),
              R"({"name":"MATCHING_DATA_USER_ID_HASHING_ALGORITHM","details":{"type":"PROPERTY","value":"SHA256_HEX"}})");
    EXPECT_EQ(json::to_string(RequirementFlag::from_supported("COMPUTE_STATISTICS")),
              R"({"name":"COMPUTE_STATISTICS","details":{"type":"SUPPORTED"}})");
}

TEST(Requirements, Membership) {
    const auto requirements = json::from_str<Requirements>(
        R"({"optional":[{"name":"P","details":{"type":"PROPERTY","value":"EMAIL"}}],
            "required":[{"name":"U","details":null},{"name":"MATCHING_DATA","details":{"type":"DATASET"}}]})");
    const RequirementFlag dataset{"MATCHING_DATA", {RequirementFlagValue(Dataset{})}};
    EXPECT_TRUE(requirements.contains_required(dataset));
    EXPECT_FALSE(requirements.contains_optional(dataset));
    EXPECT_FALSE(requirements.contains_required({"MATCHING_DATA", {RequirementFlagValue(Supported{})}}));
    EXPECT_FALSE(requirements.contains_required({"matching_data", {RequirementFlagValue(Dataset{})}}));
    EXPECT_FALSE(requirements.contains_required({"MATCHING_DATA", {}}));
    EXPECT_FALSE(requirements.contains_required({"U", {}}));  // unknown details match nothing
    EXPECT_TRUE(requirements.contains_optional({"P", {RequirementFlagValue(std::string("EMAIL"))}}));
    EXPECT_FALSE(requirements.contains_optional({"P", {RequirementFlagValue(std::string("STRING"))}}));
    EXPECT_FALSE(json::from_str<Requirements>(R"({"optional":[],"required":[]})").contains_required(dataset));
}

TEST(RequirementList, WritesBothListsInOrder) {
    EXPECT_EQ(json::to_string(RequirementList{{"A"}, {"B", "C"}}), R"({"optional":["A"],"required":["B","C"]})");
}

}  // namespace
