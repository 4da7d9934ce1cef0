#pragma once
// SQL and SQLite computation nodes, shared by every data science version, and the SQL worker
// configuration built for them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "messages/sql_worker/sql_worker.hpp"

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

// The SQL worker configuration of a node: STATEMENT over the tables of MAPPINGS, in their order,
// with the filter's minimum group size as privacy settings when FILTER is given, and no
// constraints. SQLite nodes pass no filter.
kelvo_sql_worker_api::proto::compute_sql::SqlWorkerConfiguration construct_sql_worker_configuration(
    std::string statement, std::vector<kelvo_sql_worker_api::proto::compute_sql::TableDependencyMapping> mappings,
    const std::optional<SqlNodePrivacyFilter>& filter = std::nullopt);

}  // namespace zrc::data_science::shared
