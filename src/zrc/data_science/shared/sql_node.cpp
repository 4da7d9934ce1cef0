#include "zrc/data_science/shared/sql_node.hpp"

#include <utility>

#include "json/schema.hpp"
#include "messages/sql_worker/sql_worker.hpp"
#include "wire/frame.hpp"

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

void encode_sql_worker_configuration(wire::Bytes& out, std::string_view statement, std::span<const SqlTable> tables,
                                     const std::optional<SqlNodePrivacyFilter>& filter) {
    namespace computation = sql::computation_configuration;
    namespace mapping = sql::table_dependency_mapping;
    using wire::field_size;
    using wire::implicit_field_size;
    const auto mapping_size = [](const SqlTable& t) { return implicit_field_size(t.name.size()) + implicit_field_size(t.dependency.size()); };
    // The group size is an int64: a negative one takes all ten bytes of a varint.
    const auto group_size = filter ? static_cast<std::uint64_t>(filter->minimumRowsCount) : 0;
    std::size_t size = implicit_field_size(statement.size()) +
                       (filter ? field_size(wire::implicit_varint_field_size(group_size)) : 0);
    for (const SqlTable& table : tables) size += field_size(mapping_size(table));
    const std::size_t whole = field_size(size);

    out.clear();
    wire::Cursor c = wire::Cursor::append(out, wire::varint_size(whole) + whole);
    c.varint(whole);
    c.head(sql::sql_worker_configuration::COMPUTATION, size);
    c.implicit(computation::SQL_STATEMENT, statement);
    if (filter) {
        c.head(computation::PRIVACY_SETTINGS, wire::implicit_varint_field_size(group_size));
        c.implicit_varint(sql::privacy_settings::MIN_AGGREGATION_GROUP_SIZE, group_size);
    }
    for (const SqlTable& table : tables) {
        c.head(computation::TABLE_DEPENDENCY_MAPPINGS, mapping_size(table));
        c.implicit(mapping::TABLE, table.name);
        c.implicit(mapping::DEPENDENCY, table.dependency);
    }
}

}  // namespace zrc::data_science::shared
