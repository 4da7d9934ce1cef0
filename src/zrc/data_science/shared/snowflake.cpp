#include "zrc/data_science/shared/snowflake.hpp"

#include <utility>

#include "json/writer.hpp"
#include "zrc/assets.hpp"
#include "zrc/error/error.hpp"

namespace zrc::data_science::shared {

std::string_view snowflake_import_script() { return assets::get("data_science/v14/snowflake/snowflake_import.py"); }

std::string_view snowflake_schema_module() { return assets::get("data_science/v14/snowflake/compute_sql_pb2.py"); }

namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool is_plain_identifier(std::string_view text) {
    if (text.empty() || !(is_ascii_letter(text[0]) || text[0] == '_')) return false;
    for (char c : text) {
        if (!(is_ascii_letter(c) || is_ascii_digit(c) || c == '_' || c == '$')) return false;
    }
    return true;
}

// Between the outer quotes every '"' must be the first of a pair: a lone one would close the
// identifier early and leave the rest of the text to the statement.
bool is_quoted_identifier(std::string_view text) {
    if (text.size() < 3 || text.front() != '"' || text.back() != '"') return false;
    const std::string_view inner = text.substr(1, text.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] != '"') continue;
        if (i + 1 == inner.size() || inner[i + 1] != '"') return false;
        ++i;
    }
    return true;
}

}  // namespace

bool is_snowflake_identifier(std::string_view text) {
    return is_plain_identifier(text) || is_quoted_identifier(text);
}

void check_snowflake_identifiers(std::string_view node_id, const SnowflakeNames& names) {
    const std::pair<std::string_view, std::string_view> fields[] = {
        {"warehouseName", names.warehouseName},
        {"databaseName", names.databaseName},
        {"schemaName", names.schemaName},
        {"tableName", names.tableName},
        {"stageName", names.stageName},
    };
    for (const auto& [field, name] : fields) {
        if (is_snowflake_identifier(name)) continue;
        std::string message = "Snowflake import node ";
        json::append_quoted(message, node_id);
        message += ": the ";
        message += field;
        message += ' ';
        json::append_quoted(message, name);
        message += " is not a Snowflake identifier";
        throw error::CompileError(std::move(message));
    }
}

std::string snowflake_settings_json(std::string_view credentials_id, const SnowflakeNames& names) {
    // The file lists its keys in ascending byte order.
    const std::pair<std::string_view, std::string_view> settings[] = {
        {"credentialsDependency", credentials_id},
        {"databaseName", names.databaseName},
        {"schemaName", names.schemaName},
        {"stageName", names.stageName},
        {"tableName", names.tableName},
        {"warehouseName", names.warehouseName},
    };
    json::ThreadWriter out(0);  // a short text
    out->begin_object();
    for (const auto& [key, value] : settings) {
        out->plain_key(key);
        out->string(value);
    }
    out->end_object();
    return out->take();
}

}  // namespace zrc::data_science::shared
