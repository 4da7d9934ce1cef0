#include <gtest/gtest.h>

#include "messages/sql_worker/sql_worker.hpp"
#include "wire/support.hpp"

namespace sql = kelvo_sql_worker_api::proto::compute_sql;
namespace w = zrc::wire;
using wire_test::bytes;
using wire_test::concat;
using wire_test::expect_encoding;

namespace {

sql::SqlWorkerConfiguration computation(sql::ComputationConfiguration c) { return {std::move(c)}; }

TEST(SqlWorkerConfiguration, ComputationEncoding) {
    // Unset, and a computation with nothing in it: the case is still written.
    expect_encoding(sql::SqlWorkerConfiguration{}, {});
    EXPECT_EQ(w::encode_length_delimited(computation({})), bytes({0x02, 0x12, 0x00}));

    // Privacy settings are written whenever present; a negative minimum takes ten varint bytes.
    expect_encoding(computation({.privacySettings = sql::PrivacySettings{}}), bytes({0x12, 0x02, 0x12, 0x00}));
    expect_encoding(computation({.privacySettings = sql::PrivacySettings{10}}),
                    bytes({0x12, 0x04, 0x12, 0x02, 0x08, 0x0a}));
    expect_encoding(computation({.privacySettings = sql::PrivacySettings{-1}}),
                    bytes({0x12, 0x0d, 0x12, 0x0b, 0x08, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}));

    // Statement, then constraints, then mappings in list order; a mapping with an empty table
    // writes only its dependency, an all-empty one is key and zero length.
    sql::ComputationConfiguration c{
        .sqlStatement = "S",
        .constraints = {{"c"}},
        .tableDependencyMappings = {{"t", "a"}, {"", "b"}, {}},
    };
    expect_encoding(computation(c), concat({bytes({0x12, 0x17}),              //
                                            bytes({0x0a, 0x01, 'S'}),         // sqlStatement
                                            bytes({0x1a, 0x03, 0x0a, 0x01, 'c'}),
                                            bytes({0x22, 0x06, 0x0a, 0x01, 't', 0x12, 0x01, 'a'}),
                                            bytes({0x22, 0x03, 0x12, 0x01, 'b'}),
                                            bytes({0x22, 0x00})}));
}

TEST(SqlWorkerConfiguration, ValidationEncoding) {
    sql::SqlWorkerConfiguration v{sql::ValidationConfiguration{sql::TableSchema{{
        sql::NamedColumn{.name = ""},                   // present but empty: written
        sql::NamedColumn{},                             // absent: nothing
        sql::NamedColumn{.name = "x", .columnType = sql::ColumnType{sql::PrimitiveType::STRING, true}},
        sql::NamedColumn{.columnType = sql::ColumnType{}},  // INT64, not nullable: empty body
    }}}};
    expect_encoding(v, concat({bytes({0x0a, 0x17, 0x0a, 0x15}),               // validation, tableSchema
                               bytes({0x0a, 0x02, 0x0a, 0x00}),
                               bytes({0x0a, 0x00}),
                               bytes({0x0a, 0x09, 0x0a, 0x01, 'x', 0x12, 0x04, 0x08, 0x01, 0x10, 0x01}),
                               bytes({0x0a, 0x02, 0x12, 0x00})}));
    EXPECT_EQ(w::debug(sql::ColumnType{sql::PrimitiveType::FLOAT64, false}),
              "ColumnType { primitiveType: FLOAT64, nullable: false }");
}

TEST(SqlWorkerConfiguration, DiagnosticNames) {
    EXPECT_EQ(w::debug(computation({.sqlStatement = "s", .privacySettings = sql::PrivacySettings{3},
                                    .tableDependencyMappings = {{"t", "d"}}})),
              "SqlWorkerConfiguration { configuration: Some(Computation(ComputationConfiguration { "
              "sqlStatement: \"s\", privacySettings: Some(PrivacySettings { minAggregationGroupSize: 3 }), "
              "constraints: [], tableDependencyMappings: [TableDependencyMapping { table: \"t\", dependency: \"d\" }] "
              "})) }");
}

}  // namespace
