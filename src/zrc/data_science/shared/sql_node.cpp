#include "zrc/data_science/shared/sql_node.hpp"

#include <utility>

#include "json/schema.hpp"

namespace zrc::data_science::shared {

namespace sql = kelvo_sql_worker_api::proto::compute_sql;

ZRC_JSON_DEFINE(TableMapping, json::record("TableMapping", json::field("tableName", &TableMapping::tableName),
                                           json::field("nodeId", &TableMapping::nodeId)));
ZRC_JSON_DEFINE(SqlNodePrivacyFilter,
                json::record("SqlNodePrivacyFilter", json::field("minimumRowsCount", &SqlNodePrivacyFilter::minimumRowsCount)));
ZRC_JSON_DEFINE(SqlComputationNode,
                json::record("SqlComputationNode", json::field("specificationId", &SqlComputationNode::specificationId),
                             json::field("statement", &SqlComputationNode::statement),
                             json::field("privacyFilter", &SqlComputationNode::privacyFilter),
                             json::field("dependencies", &SqlComputationNode::dependencies)));

sql::SqlWorkerConfiguration construct_sql_worker_configuration(std::string statement,
                                                               std::vector<sql::TableDependencyMapping> mappings,
                                                               const std::optional<SqlNodePrivacyFilter>& filter) {
    sql::ComputationConfiguration computation{.sqlStatement = std::move(statement),
                                              .tableDependencyMappings = std::move(mappings)};
    if (filter) computation.privacySettings = sql::PrivacySettings{filter->minimumRowsCount};
    return {std::move(computation)};
}

}  // namespace zrc::data_science::shared
