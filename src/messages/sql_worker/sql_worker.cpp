#include "messages/sql_worker/sql_worker.hpp"

#include "wire/schema.hpp"

namespace kelvo_sql_worker_api::proto::compute_sql {

namespace w = zrc::wire;

const w::MessageInfo& PrivacySettings::wire_info() {
    static const auto info = w::message<PrivacySettings>("PrivacySettings",
        w::field(privacy_settings::MIN_AGGREGATION_GROUP_SIZE, "minAggregationGroupSize",
                 &PrivacySettings::minAggregationGroupSize));
    return info;
}

const w::MessageInfo& Constraint::wire_info() {
    static const auto info = w::message<Constraint>("Constraint",
        w::field(1, "description", &Constraint::description));
    return info;
}

const w::MessageInfo& TableDependencyMapping::wire_info() {
    static const auto info = w::message<TableDependencyMapping>("TableDependencyMapping",
        w::field(table_dependency_mapping::TABLE, "table", &TableDependencyMapping::table),
        w::field(table_dependency_mapping::DEPENDENCY, "dependency", &TableDependencyMapping::dependency));
    return info;
}

const w::MessageInfo& ComputationConfiguration::wire_info() {
    using M = ComputationConfiguration;
    static const auto info = w::message<M>("ComputationConfiguration",
        w::field(computation_configuration::SQL_STATEMENT, "sqlStatement", &M::sqlStatement),
        w::field(computation_configuration::PRIVACY_SETTINGS, "privacySettings", &M::privacySettings),
        w::field(computation_configuration::CONSTRAINTS, "constraints", &M::constraints),
        w::field(computation_configuration::TABLE_DEPENDENCY_MAPPINGS, "tableDependencyMappings",
                 &M::tableDependencyMappings));
    return info;
}

const w::EnumValue primitive_types[] = {{0, "INT64"}, {1, "STRING"}, {2, "FLOAT64"}};

const w::MessageInfo& ColumnType::wire_info() {
    static const auto info = w::message<ColumnType>("ColumnType",
        w::field(1, "primitiveType", &ColumnType::primitiveType, primitive_types),
        w::field(2, "nullable", &ColumnType::nullable));
    return info;
}

const w::MessageInfo& NamedColumn::wire_info() {
    static const auto info = w::message<NamedColumn>("NamedColumn",
        w::field(1, "name", &NamedColumn::name),
        w::field(2, "columnType", &NamedColumn::columnType));
    return info;
}

const w::MessageInfo& TableSchema::wire_info() {
    static const auto info = w::message<TableSchema>("TableSchema",
        w::field(1, "namedColumns", &TableSchema::namedColumns));
    return info;
}

const w::MessageInfo& ValidationConfiguration::wire_info() {
    static const auto info = w::message<ValidationConfiguration>("ValidationConfiguration",
        w::field(1, "tableSchema", &ValidationConfiguration::tableSchema));
    return info;
}

const w::MessageInfo& SqlWorkerConfiguration::wire_info() {
    static const auto info = w::message<SqlWorkerConfiguration>("SqlWorkerConfiguration",
        w::oneof("configuration", &SqlWorkerConfiguration::configuration,
                 {{sql_worker_configuration::VALIDATION, "Validation"}, {sql_worker_configuration::COMPUTATION, "Computation"}}));
    return info;
}

}  // namespace kelvo_sql_worker_api::proto::compute_sql
