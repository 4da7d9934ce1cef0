#include <gtest/gtest.h>

#include <string>

#include "json/json.hpp"
#include "json/support.hpp"
#include "zrc/format_types/format_types.hpp"

namespace json = zrc::json;
using format_types::v0::FormatType;
using format_types::v0::HashingAlgorithm;

namespace {

using json_test::buffered_error_of;
using json_test::error_of;

TEST(FormatType, ReadsANameOrAOneKeyObjectAndWritesTheName) {
    EXPECT_EQ(json::from_str<FormatType>(R"("EMAIL")"), FormatType::EMAIL);
    EXPECT_EQ(json::from_str<FormatType>(R"({"EMAIL":null})"), FormatType::EMAIL);
    EXPECT_EQ(json::from_value<FormatType>(json::from_str<json::Value>(R"({"EMAIL":null})")), FormatType::EMAIL);
    for (auto f : {FormatType::STRING, FormatType::INTEGER, FormatType::FLOAT, FormatType::EMAIL, FormatType::DATE_ISO8601,
                   FormatType::PHONE_NUMBER_E164, FormatType::HASH_SHA256_HEX}) {
        EXPECT_EQ(json::to_string(f), "\"" + std::string(format_types::v0::name(f)) + "\"");
        EXPECT_EQ(json::from_str<FormatType>(json::to_string(f)), f);
    }
    EXPECT_EQ(json::to_string(HashingAlgorithm::SHA256_HEX), R"("SHA256_HEX")");
    EXPECT_EQ(json::from_str<HashingAlgorithm>(R"("SHA256_HEX")"), HashingAlgorithm::SHA256_HEX);
}

TEST(FormatType, Refusals) {
    const std::string seven = "one of `STRING`, `INTEGER`, `FLOAT`, `EMAIL`, `DATE_ISO8601`, `PHONE_NUMBER_E164`, `HASH_SHA256_HEX`";
    EXPECT_EQ(error_of<FormatType>(R"("email")"), "unknown variant `email`, expected " + seven + " at line 1 column 7");
    EXPECT_EQ(error_of<HashingAlgorithm>(R"("sha256_hex")"), "unknown variant `sha256_hex`, expected `SHA256_HEX` at line 1 column 12");
    EXPECT_EQ(error_of<FormatType>(R"({"EMAIL":"x"})"), "invalid type: string \"x\", expected unit at line 1 column 12");
    EXPECT_EQ(error_of<FormatType>(R"({"EMAIL":null,"STRING":null})"), "expected value at line 1 column 13");
    for (const char* v : {"1", "true", "null", "[]"}) {
        EXPECT_EQ(error_of<FormatType>(v), "expected value at line 1 column 1") << v;
    }
    // Inside a buffered record.
    EXPECT_EQ(buffered_error_of<FormatType>("1"), "invalid type: integer `1`, expected string or map");
    EXPECT_EQ(buffered_error_of<FormatType>("[]"), "invalid type: sequence, expected string or map");
    EXPECT_EQ(buffered_error_of<FormatType>(R"({"EMAIL":null,"STRING":null})"), "invalid value: map, expected map with a single key");
    EXPECT_EQ(buffered_error_of<FormatType>("{}"), "invalid value: map, expected map with a single key");
    EXPECT_EQ(buffered_error_of<FormatType>(R"({"EMAIL":"x"})"), "invalid type: string \"x\", expected unit");
}

}  // namespace
