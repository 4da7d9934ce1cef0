#pragma once
// What a Snowflake import job carries: its fixed texts, the settings file its import script reads,
// and the check that keeps the document's names from changing what the script's statements do.
#include <string>
#include <string_view>

namespace zrc::data_science::shared {

// The environment's requirements: the pinned Snowflake connector (no line end).
inline constexpr std::string_view snowflake_requirements_txt = "snowflake-connector-python==3.15.0";

// The job's file names: the import script is its main script; the settings and the SQL worker
// schema module are additional scripts, which the job finds under /input/code.
inline constexpr std::string_view snowflake_import_script_name = "snowflake_import";
inline constexpr std::string_view snowflake_settings_name = "snowflake-config";
inline constexpr std::string_view snowflake_schema_module_name = "compute_sql_pb2.py";

// The import script and the schema module it writes the table schema with. One text serves
// every version that places them.
std::string_view snowflake_import_script();
std::string_view snowflake_schema_module();

// The five names of a Snowflake import node, as its SnowflakeConfig holds them.
struct SnowflakeNames {
    std::string_view warehouseName;
    std::string_view databaseName;
    std::string_view schemaName;
    std::string_view tableName;
    std::string_view stageName;

    // From any record with these five text members (the node model's SnowflakeConfig).
    template <class Config>
    static SnowflakeNames of(const Config& config) {
        return {config.warehouseName, config.databaseName, config.schemaName, config.tableName, config.stageName};
    }
};

// Whether TEXT is one Snowflake identifier: a plain one (ASCII letters, digits, '_' and '$', not
// starting with a digit) or a double-quoted one (anything between the quotes, an inner '"'
// doubled). Both kinds are non-empty. A name that passes means, placed into a statement as it
// is, exactly that one object.
bool is_snowflake_identifier(std::string_view text);

// Refuses the first of NAMES, in declaration order, that is not one Snowflake identifier: the
// import script places them into statements that run with the data owner's credentials. Throws
// error::CompileError `Snowflake import node "<id>": the <field> "<name>" is not a Snowflake
// identifier`, the id and the name quoted as JSON strings.
void check_snowflake_identifiers(std::string_view node_id, const SnowflakeNames& names);

// The settings file "snowflake-config": a compact JSON object of texts, keys in ascending byte
// order. CREDENTIALS_ID is the credentials' element id (the main id of the credentials node); the
// job mounts them under that node's name, where the script finds them.
std::string snowflake_settings_json(std::string_view credentials_id, const SnowflakeNames& names);

}  // namespace zrc::data_science::shared
