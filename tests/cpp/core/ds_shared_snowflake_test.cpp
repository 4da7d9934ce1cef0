#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "zrc/data_science/shared/snowflake.hpp"
#include "zrc/error/error.hpp"

namespace ds = zrc::data_science::shared;

namespace {

TEST(SnowflakeIdentifier, AcceptsOneIdentifierOnly) {
    const std::string_view accepted[] = {
        "orders", "ORDERS_2024", "_staging", "a$b", "x$", "_",
        // Quoted: anything between the quotes, an inner quote doubled.
        R"("my table")", R"("a;DROP TABLE x")", R"("1st")", R"("a""b")", R"("""")", R"("""a""")",
        "\"caf\xc3\xa9\"", "\"line\nbreak\"",
    };
    for (auto name : accepted) EXPECT_TRUE(ds::is_snowflake_identifier(name)) << name;

    const std::string_view refused[] = {
        "", "a;DROP TABLE x", "orders; DROP TABLE orders", "1abc", "$a", "a b", "a-b", "db.schema",
        "caf\xc3\xa9", "a\n",
        // Quotes that do not enclose exactly one identifier.
        "\"", R"("")", R"("abc)", R"(abc")", R"(a"b")", R"("a"b")", R"("a"")", R"("a"."b")",
        R"("a"; DROP TABLE x; --")", R"("a" b)",
    };
    for (auto name : refused) EXPECT_FALSE(ds::is_snowflake_identifier(name)) << name;
}

std::string refusal(const ds::SnowflakeNames& names) {
    try {
        ds::check_snowflake_identifiers("imp", names);
        return "";
    } catch (const zrc::error::CompileError& e) {
        return e.text();
    }
}

TEST(SnowflakeIdentifier, CheckNamesTheNodeAndTheFirstFieldRefused) {
    const ds::SnowflakeNames good{"WH", "DB", "PUBLIC", R"("my ""odd"" table")", "stage_1"};
    EXPECT_EQ(refusal(good), "");

    struct Case {
        ds::SnowflakeNames names;
        std::string expected;
    };
    const Case cases[] = {
        {{"", "DB", "S", "T", "ST"},
         R"(Snowflake import node "imp": the warehouseName "" is not a Snowflake identifier)"},
        {{"WH", "1db", "S", "T", "x y"},
         R"(Snowflake import node "imp": the databaseName "1db" is not a Snowflake identifier)"},
        {{"WH", "DB", "a\"b", "T", "ST"},
         R"(Snowflake import node "imp": the schemaName "a\"b" is not a Snowflake identifier)"},
        {{"WH", "DB", "S", "a;DROP TABLE x", "ST"},
         R"(Snowflake import node "imp": the tableName "a;DROP TABLE x" is not a Snowflake identifier)"},
        {{"WH", "DB", "S", "T", "st\n; LIST @x"},
         R"(Snowflake import node "imp": the stageName "st\n; LIST @x" is not a Snowflake identifier)"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal(c.names), c.expected);
}

struct Config {  // the shape of the node model's SnowflakeConfig
    std::string warehouseName, databaseName, schemaName, tableName, stageName;
};

TEST(SnowflakeSettings, ExactBytesWithKeysInByteOrder) {
    const Config config{"W", "D", "S", "T", "ST"};
    EXPECT_EQ(ds::snowflake_settings_json("creds", ds::SnowflakeNames::of(config)),
              R"({"credentialsDependency":"creds","databaseName":"D",)"
              R"("schemaName":"S","stageName":"ST","tableName":"T","warehouseName":"W"})");

    // Quoted identifiers and names keep every character; JSON escapes only what it must.
    const Config quoted{"\"w\\h\"", "\"caf\xc3\xa9\"", "\"a\"\"b\"", "\"t\tab\"", "\"s\x01\""};
    EXPECT_EQ(ds::snowflake_settings_json("id\"1", ds::SnowflakeNames::of(quoted)),
              R"({"credentialsDependency":"id\"1",)"
              R"("databaseName":"\"caf)" "\xc3\xa9" R"(\"","schemaName":"\"a\"\"b\"","stageName":"\"s\u0001\"",)"
              R"("tableName":"\"t\tab\"","warehouseName":"\"w\\h\""})");
}

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SnowflakeTexts, EmbeddedByteForByte) {
    std::string dir = ZRC_SOURCE_DIR;
    dir.append("/assets/data_science/v14/snowflake/");
    EXPECT_EQ(ds::snowflake_import_script(), file_text(dir + "snowflake_import.py"));
    EXPECT_EQ(ds::snowflake_schema_module(), file_text(dir + "compute_sql_pb2.py"));
    EXPECT_FALSE(ds::snowflake_import_script().empty());
    EXPECT_EQ(ds::snowflake_requirements_txt.size(), 34u);
}

}  // namespace
