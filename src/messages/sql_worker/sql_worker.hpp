#pragma once
// Configuration of the SQL worker: one statement over tables supplied by other nodes, or the
// schema of a table to validate. Field names are the worker's own camelCase names.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "wire/message.hpp"

namespace kelvo_sql_worker_api::proto::compute_sql {

// The field numbers of the messages that compilers frame by hand (wire/frame.hpp) are named here,
// in a namespace named after the message; the declarations use the same names.

namespace privacy_settings {
inline constexpr std::uint32_t MIN_AGGREGATION_GROUP_SIZE = 1;
}  // namespace privacy_settings

struct PrivacySettings {
    std::int64_t minAggregationGroupSize = 0;
    ZRC_WIRE_MESSAGE(PrivacySettings);
};

struct Constraint {
    std::string description;
    ZRC_WIRE_MESSAGE(Constraint);
};

namespace table_dependency_mapping {
inline constexpr std::uint32_t TABLE = 1, DEPENDENCY = 2;
}  // namespace table_dependency_mapping

// The statement refers to the output of node `dependency` as `table`.
struct TableDependencyMapping {
    std::string table;
    std::string dependency;
    ZRC_WIRE_MESSAGE(TableDependencyMapping);
};

namespace computation_configuration {
inline constexpr std::uint32_t SQL_STATEMENT = 1, PRIVACY_SETTINGS = 2, CONSTRAINTS = 3, TABLE_DEPENDENCY_MAPPINGS = 4;
}  // namespace computation_configuration

struct ComputationConfiguration {
    std::string sqlStatement;
    std::optional<PrivacySettings> privacySettings;
    std::vector<Constraint> constraints;
    std::vector<TableDependencyMapping> tableDependencyMappings;
    ZRC_WIRE_MESSAGE(ComputationConfiguration);
};

enum class PrimitiveType : std::int32_t { INT64 = 0, STRING = 1, FLOAT64 = 2 };

struct ColumnType {
    PrimitiveType primitiveType = PrimitiveType::INT64;
    bool nullable = false;
    ZRC_WIRE_MESSAGE(ColumnType);
};

struct NamedColumn {
    std::optional<std::string> name;
    std::optional<ColumnType> columnType;
    ZRC_WIRE_MESSAGE(NamedColumn);
};

struct TableSchema {
    std::vector<NamedColumn> namedColumns;
    ZRC_WIRE_MESSAGE(TableSchema);
};

struct ValidationConfiguration {
    std::optional<TableSchema> tableSchema;
    ZRC_WIRE_MESSAGE(ValidationConfiguration);
};

namespace sql_worker_configuration {
inline constexpr std::uint32_t VALIDATION = 1, COMPUTATION = 2;
// Cases Validation (1), Computation (2).
using Configuration = std::variant<std::monostate, ValidationConfiguration, ComputationConfiguration>;
}  // namespace sql_worker_configuration

struct SqlWorkerConfiguration {
    sql_worker_configuration::Configuration configuration;
    ZRC_WIRE_MESSAGE(SqlWorkerConfiguration);
};

}  // namespace kelvo_sql_worker_api::proto::compute_sql
