#include <gtest/gtest.h>

#include "core/ds_shared_json.hpp"
#include "zrc/data_science/shared/matching_node.hpp"
#include "zrc/error/error.hpp"

namespace ds = zrc::data_science::shared;
using ds_shared_test::Case;
using ds_shared_test::rewrite;

namespace {

ds::MatchingComputationNode node_with(std::string config) {
    return {"c", "m", "out", {"a", "b"}, std::move(config), false, true};
}

// The configuration that NODE's config text gives, written, or the compile error.
std::string compiled(const std::string& config) {
    try {
        const auto via_try_from = ds::MatchingComputeNodeConfig::try_from(node_with(config));
        EXPECT_EQ(ds::MatchingComputeNodeConfig::from_matching_node(node_with(config)), via_try_from);
        return zrc::json::to_string(via_try_from);
    } catch (const zrc::error::CompileError& e) {
        return "error: " + e.text();
    }
}

// An expression DEPTH levels deep: "and" over "and" ... over one variable.
std::string nested(int depth) {
    std::string text = R"({"var":"a"})";
    for (int i = 1; i < depth; ++i) text = R"({"and":[)" + text + "]}";
    return text;
}

TEST(MatchingComputationNode, Json) {
    const std::string fields = R"("staticContentSpecificationId":"c","specificationId":"m","output":"o","dependencies":["a"])";
    const std::string flags = R"("enableLogsOnError":true,"enableLogsOnSuccess":false)";
    // The config text is carried verbatim, spacing and all, and not looked at while reading.
    const std::string spaced = R"({"config":" {\n \"round\": 5,\t\"query\" : {\"var\":\"e\"} }",)" + flags + "," + fields + "}";
    EXPECT_EQ(rewrite<ds::MatchingComputationNode>(spaced),
              "{" + fields + R"(,"config":" {\n \"round\": 5,\t\"query\" : {\"var\":\"e\"} }",)" + flags + "}");
    EXPECT_EQ(rewrite<ds::MatchingComputationNode>(R"(["c","m","o",["a"],"{not json",true,false])"),
              "{" + fields + R"(,"config":"{not json",)" + flags + "}");

    const Case errors[] = {
        {R"(["c","m","o",["a"],"",true])", "error: invalid length 6, expected struct MatchingComputationNode with 7 elements"},
        {R"({"staticContentSpecificationId":"c","specificationId":"m","output":"o","dependencies":[],"enableLogsOnError":true,"enableLogsOnSuccess":true})",
         "error: missing field `config`"},
        {R"({"config":{}})", "error: invalid type: map, expected a string"},
        {"[]", "error: invalid length 0, expected struct MatchingComputationNode with 7 elements"},
        {"1", "error: invalid type: integer `1`, expected struct MatchingComputationNode"},
    };
    for (const auto& c : errors) EXPECT_EQ(rewrite<ds::MatchingComputationNode>(c.input), c.expected) << c.input;
}

TEST(MatchingComputeNodeConfig, TakesTheQueryAndFixesTheParameters) {
    const std::string tail = R"(,"round":100,"epsilon":1,"sensitivity":10,"dependency_paths":[]})";
    const Case cases[] = {
        {R"({"query": {"var": "email"}})", R"({"query":{"var":"email"})"},
        // Values given for the worker's parameters have no effect.
        {R"( {"round": 5, "epsilon": -1, "dependency_paths": ["x"], "query": {"var": "a"}, "other": {}} )", R"({"query":{"var":"a"})"},
        // The array form holds the query alone.
        {R"([{"var":"a"}])", R"({"query":{"var":"a"})"},
        {R"({"query":{"and":[]}})", R"({"query":{"and":[]})"},
        {R"({"query":{"==":[{"var":"a"},{"var":"b"},{"var":"c"}]}})", R"({"query":{"==":[{"var":"a"},{"var":"b"},{"var":"c"}]})"},
        {R"({"query":{"or":[{"and":[{"var":"a"}]},{"==":[]}]}})", R"({"query":{"or":[{"and":[{"var":"a"}]},{"==":[]}]})"},
    };
    for (const auto& c : cases) EXPECT_EQ(compiled(std::string(c.input)), std::string(c.expected) + tail) << c.input;
}

TEST(MatchingComputeNodeConfig, AnyFailureToReadTheQueryIsOneError) {
    const std::string_view refused[] = {
        "",
        "{}",
        "[]",
        "null",
        R"({"query":{"var":"a"}} {})",
        R"({"query":{"var":"a"},"query":{"var":"b"}})",
        R"([{"var":"a"},{"var":"b"}])",
        R"({"query":"or"})",
        R"({"query":"var"})",
        R"({"query":{"VAR":"a"}})",
        R"({"query":{"var":1}})",
        R"({"query":{"var":"a","or":[]}})",
        R"({"query":{"or":{}}})",
        R"({"query":{"and":[1]}})",
        R"({"query":{}})",
        R"({"query":{"var":"a"})",
    };
    for (auto text : refused) EXPECT_EQ(compiled(std::string(text)), "error: Failed to deserialise Match node config") << text;
}

TEST(MatchingComputeNodeConfig, ExpressionsNestUpToTheReadersDepthLimit) {
    const std::string deepest = nested(63);
    EXPECT_EQ(compiled(R"({"query":)" + deepest + "}"),
              R"({"query":)" + deepest + R"(,"round":100,"epsilon":1,"sensitivity":10,"dependency_paths":[]})");
    EXPECT_EQ(compiled(R"({"query":)" + nested(64) + "}"), "error: Failed to deserialise Match node config");
}

TEST(MatchingComputeNodeConfig, DependencyPathsAreReplacedWhole) {
    auto config = ds::MatchingComputeNodeConfig::try_from(node_with(R"({"query":{"==":[{"var":"a"},{"var":"b"}]}})"));
    config.set_dependency_paths({"x", "y", "z"});
    config.set_dependency_paths({"left", "right"});
    EXPECT_EQ(zrc::json::to_string(config),
              R"({"query":{"==":[{"var":"a"},{"var":"b"}]},"round":100,"epsilon":1,"sensitivity":10,"dependency_paths":["left","right"]})");
    config.set_dependency_paths({});
    EXPECT_EQ(config.dependency_paths, std::vector<std::string>{});
    EXPECT_EQ(config.query, (ds::Expr{std::in_place_index<ds::Expr::Eq>,
                                      std::vector<ds::Expr>{ds::Expr{std::in_place_index<ds::Expr::Var>, "a"},
                                                            ds::Expr{std::in_place_index<ds::Expr::Var>, "b"}}}));
}

}  // namespace
