#pragma once
// SQL and SQLite computation nodes, shared by every data science version, and the SQL worker
// configuration built for them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "wire/message.hpp"

namespace zrc::data_science::shared {

// The statement sees the output of node `nodeId` as table `tableName`.
struct TableMapping {
    std::string tableName;
    std::string nodeId;
    bool operator==(const TableMapping&) const = default;
};

// The smallest aggregation group the SQL worker lets through.
struct SqlNodePrivacyFilter {
    std::int64_t minimumRowsCount = 0;
    bool operator==(const SqlNodePrivacyFilter&) const = default;
};

// A node run by an enclave's SQL worker. An absent filter is written as null.
struct SqlComputationNode {
    std::string specificationId;
    std::string statement;
    std::optional<SqlNodePrivacyFilter> privacyFilter;
    std::vector<TableMapping> dependencies;
    bool operator==(const SqlComputationNode&) const = default;
};

ZRC_JSON_TYPE(TableMapping);
ZRC_JSON_TYPE(SqlNodePrivacyFilter);
ZRC_JSON_TYPE(SqlComputationNode);

// A table of a statement: its name, and the compute node whose result it is.
struct SqlTable {
    std::string_view name;
    std::string_view dependency;
};

// The SQL worker configuration of a node, length-delimited, into OUT (in place of what it held):
// STATEMENT over TABLES, in their order, with the filter's minimum group size as privacy settings
// when FILTER is given, and no constraints. SQLite nodes pass no filter. Framed by hand, in the
// bytes the engine writes for the message: a room holds one per SQL node and commit.
void encode_sql_worker_configuration(zrc::wire::Bytes& out, std::string_view statement, std::span<const SqlTable> tables,
                                     const std::optional<SqlNodePrivacyFilter>& filter = std::nullopt);

}  // namespace zrc::data_science::shared
