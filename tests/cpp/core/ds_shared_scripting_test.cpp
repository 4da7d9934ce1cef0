#include <gtest/gtest.h>

#include <string>

#include "core/ds_shared_record_cases.hpp"
#include "zrc/data_science/shared/scripting_node.hpp"

namespace ds = zrc::data_science::shared;
using ds_shared_test::check_cases;
using ds_shared_test::rewrite;

namespace {

// Cases built from texts made here, so they own them.
struct Case {
    std::string input;
    std::string expected;
};

// A node's written form, up to its two optional settings, and OPTIONAL appended before the brace.
std::string node(std::string_view language = "python", std::string_view optional = "") {
    return R"({"staticContentSpecificationId":"st","scriptingSpecificationId":"py","scriptingLanguage":")" +
           std::string(language) +
           R"(","output":"out","mainScript":{"name":"main.py","content":"pass"},"additionalScripts":[],"dependencies":[],"enableLogsOnError":true,"enableLogsOnSuccess":false)" +
           std::string(optional) + "}";
}

TEST(ScriptingComputationNode, Json) {
    const std::string plain = node();
    const Case cases[] = {
        {plain, plain},
        // Keys in any order, unknown keys skipped at any depth, absent and null settings left out.
        {R"({"enableLogsOnSuccess":false,"x":{"y":[1,{"z":null}]},"dependencies":["b","a","b"],"additionalScripts":[{"content":"","name":"u.py","n":0}],"mainScript":["main.py","pass"],"output":"out","scriptingLanguage":{"r":null},"scriptingSpecificationId":"py","staticContentSpecificationId":"st","enableLogsOnError":true,"minimumContainerMemorySize":null,"extraChunkCacheSizeToAvailableMemoryRatio":null})",
         R"({"staticContentSpecificationId":"st","scriptingSpecificationId":"py","scriptingLanguage":"r","output":"out","mainScript":{"name":"main.py","content":"pass"},"additionalScripts":[{"name":"u.py","content":""}],"dependencies":["b","a","b"],"enableLogsOnError":true,"enableLogsOnSuccess":false})"},
        {node("python", R"(,"minimumContainerMemorySize":18446744073709551615,"extraChunkCacheSizeToAvailableMemoryRatio":0.1)"),
         node("python", R"(,"minimumContainerMemorySize":18446744073709551615,"extraChunkCacheSizeToAvailableMemoryRatio":0.1)")},
        {node("python", R"(,"extraChunkCacheSizeToAvailableMemoryRatio":1)"),
         node("python", R"(,"extraChunkCacheSizeToAvailableMemoryRatio":1.0)")},
        {node("python", R"(,"minimumContainerMemorySize":0)"), node("python", R"(,"minimumContainerMemorySize":0)")},
        {R"(["st","py","r","out",["main.py","pass"],[],[],true,false,null,null])", node("r")},
        {R"(["st","py","r","out",["main.py","pass"],[],[],true,false,7,2.5])",
         node("r", R"(,"minimumContainerMemorySize":7,"extraChunkCacheSizeToAvailableMemoryRatio":2.5)")},

        {node("R"), "error: unknown variant `R`, expected `python` or `r`"},
        {node("python", R"(,"minimumContainerMemorySize":18446744073709551616)"),
         "error: invalid type: floating point `1.8446744073709552e19`, expected u64"},
        {node("python", R"(,"minimumContainerMemorySize":-1)"), "error: invalid value: integer `-1`, expected u64"},
        {node("python", R"(,"minimumContainerMemorySize":1.5)"), "error: invalid type: floating point `1.5`, expected u64"},
        // Beyond the 32-bit range the ratio could not be written back as a number.
        {node("python", R"(,"extraChunkCacheSizeToAvailableMemoryRatio":1e39)"),
         "error: invalid value: floating point `1e39`, expected f32"},
        {node("python", R"(,"output":"again")"), "error: duplicate field `output`"},
        {R"(["st","py","r","out",["main.py","pass"],[],[],true,false])",
         "error: invalid length 9, expected struct ScriptingComputationNode with 11 elements"},
        {R"(["st","py","r","out",["main.py","pass"],[],[],true,false,null,null,null])", "error: trailing characters"},
        {"{}", "error: missing field `staticContentSpecificationId`"},
        {R"({"staticContentSpecificationId":"st","scriptingSpecificationId":"py","scriptingLanguage":"python","output":"o","additionalScripts":[],"dependencies":[],"enableLogsOnError":true,"enableLogsOnSuccess":false})",
         "error: missing field `mainScript`"},
        {R"({"staticContentSpecificationId":"st","scriptingSpecificationId":"py","scriptingLanguage":"python","output":"o","mainScript":{"name":"m","content":"c"},"additionalScripts":[],"dependencies":[],"enableLogsOnError":true})",
         "error: missing field `enableLogsOnSuccess`"},
        {R"({"enableLogsOnError":"yes"})", "error: invalid type: string \"yes\", expected a boolean"},
        {R"({"output":null})", "error: invalid type: null, expected a string"},
        {R"({"mainScript":{"name":"m"}})", "error: missing field `content`"},
        {R"({"mainScript":["m"]})", "error: invalid length 1, expected struct Script with 2 elements"},
        {R"({"additionalScripts":["m"]})", "error: invalid type: string \"m\", expected struct Script"},
        {R"("scripting")", "error: invalid type: string \"scripting\", expected struct ScriptingComputationNode"},
    };
    check_cases<ds::ScriptingComputationNode>(cases);
}

TEST(Script, ContentWithEscapesRoundTrips) {
    const ds::Script script{"a \"b\".py", "print(\"x\\\\y\")\n\ttail\r\n\x01"};
    const std::string text = zrc::json::to_string(script);
    EXPECT_EQ(text, R"({"name":"a \"b\".py","content":"print(\"x\\\\y\")\n\ttail\r\n\u0001"})");
    EXPECT_EQ(zrc::json::from_str<ds::Script>(text), script);
    EXPECT_EQ(rewrite<ds::Script>(R"({"name":"a","content":"c","name":"b"})"), "error: duplicate field `name`");
}

}  // namespace
