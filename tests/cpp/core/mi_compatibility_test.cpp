// Consumer requirements: their JSON and the test whether a provider's flags can feed a room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json.hpp"
#include "json/support.hpp"
#include "zrc/media/compatibility.hpp"

namespace {

namespace json = zrc::json;
using zrc::feature::RequirementFlag;
using zrc::feature::Requirements;
using namespace zrc::media::compatibility;
using json_test::error_of;

// Flags by their names: "M" is the dataset M, "P=v" the property v of P, "S!" M supported, "U?"
// a flag whose details were not understood.
std::string flag(const std::string& text) {
    if (text.ends_with("?")) return R"({"name":")" + text.substr(0, text.size() - 1) + R"(","details":{"type":"NEW"}})";
    if (text.ends_with("!")) return R"({"name":")" + text.substr(0, text.size() - 1) + R"(","details":{"type":"SUPPORTED"}})";
    if (const auto eq = text.find('='); eq != std::string::npos)
        return R"({"name":")" + text.substr(0, eq) + R"(","details":{"type":"PROPERTY","value":")" + text.substr(eq + 1) + R"("}})";
    return R"({"name":")" + text + R"(","details":{"type":"DATASET"}})";
}

std::string flags(const std::vector<std::string>& names) {
    std::string out = "[";
    for (const auto& n : names) out += (out.size() > 1 ? "," : "") + flag(n);
    return out + "]";
}

std::string has(const std::string& name) { return R"({"has":)" + flag(name) + "}"; }
std::string node(const std::string& kind, const std::vector<std::string>& children) {
    std::string out = "{\"" + kind + "\":[";
    for (const auto& c : children) out += (out.back() == '[' ? "" : ",") + c;
    return out + "]}";
}

struct Case {
    std::vector<std::string> consumer_optional;
    std::string consumer_required;  // a tree, or "null"
    std::vector<std::string> provider_required;
    std::vector<std::string> provider_optional;
    bool compatible;
};

TEST(ConsumerRequirements, Compatibility) {
    const std::string and_m_s = node("and", {has("M"), has("S")});
    const std::vector<Case> cases = {
        {{"X"}, "null", {}, {"Y", "Z"}, true},
        {{"D"}, and_m_s, {"M", "S"}, {}, true},
        {{"D"}, and_m_s, {"M"}, {"S"}, true},
        {{"D"}, and_m_s, {"D", "M", "S"}, {}, true},
        {{"D"}, and_m_s, {"M", "S", "X"}, {}, false},
        {{"D"}, and_m_s, {"M"}, {}, false},
        // Without a tree, only the consumer's optional flags may be required.
        {{"D"}, "null", {"D"}, {}, true},
        {{"D"}, "null", {"M"}, {}, false},
        {{}, has("M"), {}, {"M"}, true},
        // Details and names compare exactly.
        {{}, has("M"), {}, {"M!"}, false},
        {{}, has("P=EMAIL"), {}, {"P=STRING"}, false},
        {{}, has("P=EMAIL"), {"P=EMAIL"}, {}, true},
        {{}, has("M"), {}, {"m"}, false},
        // Unknown details match nothing, not even themselves.
        {{}, has("U?"), {}, {"U?"}, false},
        {{"U?"}, "null", {"U?"}, {}, false},
        // A required flag accepted only by a top-level "and" of two flags is not accepted alone.
        {{}, node("and", {node("and", {has("M"), has("S")})}), {"M"}, {"S"}, false},
        {{}, node("and", {node("or", {has("M"), has("S")})}), {"M"}, {}, true},
        {{}, node("exclusiveOr", {has("M"), has("S")}), {"M"}, {}, true},
        {{}, node("exclusiveOr", {has("M"), has("S")}), {"M", "S"}, {}, false},
        // Empty inner nodes.
        {{}, node("or", {}), {}, {}, false},
        {{}, node("exclusiveOr", {}), {}, {"M"}, false},
        {{}, node("and", {}), {}, {}, true},
    };
    for (const auto& c : cases) {
        const auto consumer = json::from_str<ConsumerRequirements>(R"({"optional":)" + flags(c.consumer_optional) +
                                                                   R"(,"required":)" + c.consumer_required + "}");
        const auto provider = json::from_str<Requirements>(R"({"optional":)" + flags(c.provider_optional) +
                                                           R"(,"required":)" + flags(c.provider_required) + "}");
        EXPECT_EQ(ConsumerRequirements::is_compatible_with(consumer, provider), c.compatible)
            << c.consumer_required << " against " << ::testing::PrintToString(c.provider_required)
            << ::testing::PrintToString(c.provider_optional);
    }
}

TEST(ConsumerRequirements, Json) {
    using json_test::round_trip;
    EXPECT_EQ(round_trip<ConsumerRequirements>(R"({"optional":[],"note":{"a":[1]}})"), R"({"optional":[],"required":null})");
    EXPECT_EQ(round_trip<ConsumerRequirements>(R"([[], {"exclusiveOr": [{"has": {"name": "M", "details": {"type": "DATASET"}}}, {"and": []}]}])"),
              R"({"optional":[],"required":{"exclusiveOr":[{"has":{"name":"M","details":{"type":"DATASET"}}},{"and":[]}]}})");
    EXPECT_EQ(round_trip<ConsumerRequirements>(R"([[], null])"), R"({"optional":[],"required":null})");
}

TEST(ConsumerRequirements, Refusals) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"required":null})", "missing field `optional` at line 1 column 17"},
        {R"({"optional":[],"optional":[]})", "duplicate field `optional` at line 1 column 25"},
        {R"({"optional":null})", "invalid type: null, expected a sequence at line 1 column 16"},
        {"[[]]", "invalid length 1, expected struct ConsumerRequirements with 2 elements at line 1 column 4"},
        {"5", "invalid type: integer `5`, expected struct ConsumerRequirements at line 1 column 1"},
        {R"({"optional":[],"required":{"or":[],"and":[]}})", "expected value at line 1 column 34"},
        {R"({"optional":[],"required":{"nor":[]}})",
         "unknown variant `nor`, expected one of `or`, `and`, `exclusiveOr`, `has` at line 1 column 32"},
        {R"({"optional":[],"required":"or"})",
         "invalid type: unit variant, expected newtype variant at line 1 column 31"},
    };
    for (const auto& [text, error] : cases) EXPECT_EQ(error_of<ConsumerRequirements>(text), error) << text;
    // 63 nested "or"s hold 126 arrays and objects besides the record: the reader's limit is 127.
    auto nested = [](int depth) {
        std::string tree = R"({"and":[]})";
        for (int i = 0; i < depth; ++i) tree = R"({"or":[)" + tree + "]}";
        return R"({"optional":[],"required":)" + tree + "}";
    };
    EXPECT_EQ(error_of<ConsumerRequirements>(nested(62)), "ok");
    EXPECT_NE(error_of<ConsumerRequirements>(nested(63)).find("recursion limit exceeded"), std::string::npos);
}

}  // namespace
