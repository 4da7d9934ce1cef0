#include <gtest/gtest.h>

#include "core/ds_shared_json.hpp"
#include "messages/sql_worker/sql_worker.hpp"
#include "wire/message.hpp"
#include "zrc/data_science/shared/node_v2_parts.hpp"

namespace ds = zrc::data_science::shared;
namespace sql = kelvo_sql_worker_api::proto::compute_sql;
using ds_shared_test::Case;
using ds_shared_test::rewrite;

namespace {

TEST(SqlComputationNode, Json) {
    const Case cases[] = {
        // An absent filter is written as null, never left out.
        {R"({"dependencies":[],"statement":"q","specificationId":"s"})",
         R"({"specificationId":"s","statement":"q","privacyFilter":null,"dependencies":[]})"},
        {R"({"specificationId":"s","statement":"q","privacyFilter":{"minimumRowsCount":-5},"dependencies":[{"nodeId":"n","tableName":"t","x":1}]})",
         R"({"specificationId":"s","statement":"q","privacyFilter":{"minimumRowsCount":-5},"dependencies":[{"tableName":"t","nodeId":"n"}]})"},
        {R"(["s","q",null,[]])", R"({"specificationId":"s","statement":"q","privacyFilter":null,"dependencies":[]})"},
        {R"(["s","q",[9],[["t","n"]]])",
         R"({"specificationId":"s","statement":"q","privacyFilter":{"minimumRowsCount":9},"dependencies":[{"tableName":"t","nodeId":"n"}]})"},
        {R"(["s","q",null])", "error: invalid length 3, expected struct SqlComputationNode with 4 elements"},
        // The third place is the filter, so an empty list there is a filter without its count.
        {R"(["s","q",[]])", "error: invalid length 0, expected struct SqlNodePrivacyFilter with 1 element"},
        {R"(["s","q",null,[],1])", "error: trailing characters"},
        {R"({"specificationId":"s","dependencies":[]})", "error: missing field `statement`"},
        {R"({"specificationId":"s","statement":"q","dependencies":[{"tableName":"t"}]})", "error: missing field `nodeId`"},
        {R"({"specificationId":"s","statement":"q","dependencies":[["t"]]})",
         "error: invalid length 1, expected struct TableMapping with 2 elements"},
        {R"({"specificationId":"s","statement":"q","dependencies":[],"statement":"r"})", "error: duplicate field `statement`"},
        {R"({"specificationId":"s","statement":"q","privacyFilter":{"minimumRowsCount":9223372036854775808},"dependencies":[]})",
         "error: invalid value: integer `9223372036854775808`, expected i64"},
        {R"({"specificationId":"s","statement":"q","privacyFilter":{"minimumRowsCount":2.5},"dependencies":[]})",
         "error: invalid type: floating point `2.5`, expected i64"},
        {R"({"specificationId":"s","statement":"q","privacyFilter":{},"dependencies":[]})", "error: missing field `minimumRowsCount`"},
        {R"({"specificationId":"s","statement":"q","privacyFilter":[],"dependencies":[]})",
         "error: invalid length 0, expected struct SqlNodePrivacyFilter with 1 element"},
        {R"({"specificationId":"s","statement":"q","privacyFilter":1,"dependencies":[]})",
         "error: invalid type: integer `1`, expected struct SqlNodePrivacyFilter"},
        {R"({"specificationId":"s","statement":"q","dependencies":[1]})",
         "error: invalid type: integer `1`, expected struct TableMapping"},
        {R"("s")", "error: invalid type: string \"s\", expected struct SqlComputationNode"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewrite<ds::SqlComputationNode>(c.input), c.expected) << c.input;
    EXPECT_EQ(rewrite<ds::SqlNodePrivacyFilter>(R"({"minimumRowsCount":-9223372036854775808})"),
              R"({"minimumRowsCount":-9223372036854775808})");
}

TEST(SqliteComputationNode, Json) {
    const Case cases[] = {
        {R"({"enableLogsOnSuccess":true,"enableLogsOnError":false,"dependencies":[{"tableName":"t","nodeId":"n"}],"statement":"q","sqliteSpecificationId":"l","staticContentSpecificationId":"c"})",
         R"({"staticContentSpecificationId":"c","sqliteSpecificationId":"l","statement":"q","dependencies":[{"tableName":"t","nodeId":"n"}],"enableLogsOnError":false,"enableLogsOnSuccess":true})"},
        {R"(["c","l","q",[],true,false])",
         R"({"staticContentSpecificationId":"c","sqliteSpecificationId":"l","statement":"q","dependencies":[],"enableLogsOnError":true,"enableLogsOnSuccess":false})"},
        {R"(["c","l","q",[],true])", "error: invalid length 5, expected struct SqliteComputationNode with 6 elements"},
        {R"({"staticContentSpecificationId":"c","sqliteSpecificationId":"l","statement":"q","dependencies":[],"enableLogsOnError":true})",
         "error: missing field `enableLogsOnSuccess`"},
        {R"({"staticContentSpecificationId":"c","sqliteSpecificationId":"l","statement":"q","dependencies":[],"enableLogsOnError":1,"enableLogsOnSuccess":true})",
         "error: invalid type: integer `1`, expected a boolean"},
        {"null", "error: invalid type: null, expected struct SqliteComputationNode"},
    };
    for (const auto& c : cases) EXPECT_EQ(rewrite<zrc::data_science::shared::SqliteComputationNode>(c.input), c.expected) << c.input;
}

// Framed by hand: byte for byte the engine's encoding of the message.
TEST(SqlWorkerConfiguration, ComputationOverTheMappedTables) {
    struct Case {
        std::string statement;
        std::vector<ds::SqlTable> tables;
        std::optional<ds::SqlNodePrivacyFilter> filter;
        sql::ComputationConfiguration expected;
    };
    const std::string long_statement(300, 's');
    const Case cases[] = {
        {"S", {{"a", "n1_x"}, {"b", "n2_y"}}, {}, {.sqlStatement = "S", .tableDependencyMappings = {{"a", "n1_x"}, {"b", "n2_y"}}}},
        {"S", {}, ds::SqlNodePrivacyFilter{-5}, {.sqlStatement = "S", .privacySettings = sql::PrivacySettings{-5}}},
        {"", {{"", ""}, {"t", ""}}, ds::SqlNodePrivacyFilter{0},
         {.privacySettings = sql::PrivacySettings{0}, .tableDependencyMappings = {{"", ""}, {"t", ""}}}},
        {long_statement, {{"t", std::string_view(long_statement).substr(0, 200)}}, ds::SqlNodePrivacyFilter{1 << 20},
         {.sqlStatement = long_statement, .privacySettings = sql::PrivacySettings{1 << 20},
          .tableDependencyMappings = {{"t", long_statement.substr(0, 200)}}}},
    };
    for (const auto& c : cases) {
        zrc::wire::Bytes framed{9, 9, 9};  // what the buffer held before is replaced
        ds::encode_sql_worker_configuration(framed, c.statement, c.tables, c.filter);
        EXPECT_EQ(framed, zrc::wire::encode_length_delimited(sql::SqlWorkerConfiguration{c.expected})) << c.statement.size();
    }
    // An empty statement over no tables is the computation case holding an empty configuration.
    zrc::wire::Bytes empty;
    ds::encode_sql_worker_configuration(empty, "", {});
    EXPECT_EQ(empty, (zrc::wire::Bytes{0x02, 0x12, 0x00}));
}

}  // namespace
