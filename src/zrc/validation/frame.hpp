#pragma once
// The one algorithm behind every validation builder version. A version is this frame plus a
// `Version` of constants and switches; the versions' entry points (zrc/validation/builders.hpp)
// only pick theirs and pass the caller's arguments on.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "zrc/elements/writer.hpp"
#include "zrc/validation_config/validation_config.hpp"

namespace zrc::validation {

using Elements = elements::Writer;

namespace frame {

inline constexpr std::string_view REPORT_FILENAME = "validation-report.json";

// Where the validation runs.
enum class Environment : std::uint8_t {
    none,       // the worker's own Python runs a table validation script over "/bin/validate"
    per_table,  // the entry script runs in a Python environment of the table's own, ID + "_validation"
    shared,     // the entry script runs in one environment for the whole room
};

// What sets one builder version apart.
struct Version {
    std::string_view script;        // asset placed in "__validation_script"
    bool keep_log;                  // the validation container logs on success too, and a log node keeps that log
    Environment environment;
    std::string_view requirements;  // the environment's pinned validation package (with an environment only)
};

// The enclave workers that run the nodes.
struct Workers {
    std::string_view static_content_specification_id;
    std::uint32_t static_content_protocol;
    std::string_view python_specification_id;
    std::uint32_t python_protocol;
};

// The caller's switches. Versions without an environment take parquet output and forced Spark
// on the command line; versions with one pass all three in the options record.
struct Options {
    bool write_parquet = false;
    bool force_spark = false;
    bool drop_invalid_rows = false;
};

// Appends the validation nodes of table TABLE_ID, whose uploaded data is the output of
// DATA_NODE_ID, to ELEMENTS. Throws zrc::error::CompileError.
void add_nodes(const Version& version, Elements& elements, std::string_view table_id, std::string_view data_node_id,
               const validation_config::ValidationConfig& config, const Workers& workers, const Options& options);

// The node that holds a table's report alone.
std::string report_id(std::string_view table_id);

// The environment of the versions that share one per room.
inline constexpr std::string_view SHARED_ENVIRONMENT_ID = "__validation_python_env";

}  // namespace frame
}  // namespace zrc::validation
