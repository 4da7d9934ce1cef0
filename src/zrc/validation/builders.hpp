#pragma once
// The validation node builders: for one table of a room, the nodes that validate the uploaded
// data inside the enclave, publish the report and fail the run when the validation did not pass.
// Each room compiler calls the one version fixed for it, through the one dispatcher below:
//
//     zrc::validation::validate_with<zrc::validation::v15::add_nodes_for_validation>(elements, table);
//
// Every version is the one algorithm of zrc/validation/frame.hpp with its own constants, listed
// together below; `add_nodes_for_validation` is an object called like a function, whose
// argument list is that of its version. A builder only appends to the room's element writer and
// adds the nodes shared by all tables of a room once. Failures are thrown as
// zrc::error::CompileError.
//
// Per table ID: ID + "_validation_config", ID + "_validation" (its output holds the validated
// data set), ID + "_validation_report" and ID + "_validation_check"; from v4 on ID +
// "_validation_log"; from v8 on ID + "_validation_args". Shared: "__validation_script" and
// "__validation_check"; from v9 on the Python environment "__validation_python_env".
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "zrc/validation/frame.hpp"

namespace zrc::validation {

using Config = validation_config::ValidationConfig;

// ---- the argument lists -----------------------------------------------------------------------

// Each kind states the switches of frame::Options it takes (`takes`); it drops the others.

// v2, v3: a table validation script over "/bin/validate", writing the data set as CSV.
struct BuilderWithoutFlags {
    static constexpr frame::Options takes{};
    frame::Version version;
    void operator()(Elements& elements, std::string_view table_id, std::string_view data_node_id,
                    const Config& config, std::string_view static_content_specification_id,
                    std::uint32_t static_content_protocol, std::string_view python_specification_id,
                    std::uint32_t python_protocol) const {
        frame::add_nodes(
            version, elements, table_id, data_node_id, config,
            {static_content_specification_id, static_content_protocol, python_specification_id, python_protocol}, {});
    }
};

// v4: the data set as Parquet ("/output/dataset.parquet") or CSV.
struct BuilderWithParquet {
    static constexpr frame::Options takes{.write_parquet = true};
    frame::Version version;
    void operator()(Elements& elements, std::string_view table_id, std::string_view data_node_id,
                    const Config& config, std::string_view static_content_specification_id,
                    std::uint32_t static_content_protocol, std::string_view python_specification_id,
                    std::uint32_t python_protocol, bool write_parquet) const {
        frame::add_nodes(
            version, elements, table_id, data_node_id, config,
            {static_content_specification_id, static_content_protocol, python_specification_id, python_protocol},
            {.write_parquet = write_parquet});
    }
};

// v5 to v7: and forced Spark validation ("--force-spark").
struct BuilderWithSpark {
    static constexpr frame::Options takes{.write_parquet = true, .force_spark = true};
    frame::Version version;
    void operator()(Elements& elements, std::string_view table_id, std::string_view data_node_id,
                    const Config& config, std::string_view static_content_specification_id,
                    std::uint32_t static_content_protocol, std::string_view python_specification_id,
                    std::uint32_t python_protocol, bool write_parquet, bool force_spark) const {
        frame::add_nodes(
            version, elements, table_id, data_node_id, config,
            {static_content_specification_id, static_content_protocol, python_specification_id, python_protocol},
            {.write_parquet = write_parquet, .force_spark = force_spark});
    }
};

// v8: the pinned package `zt_validation` in a Python environment of the table's own; the three
// switches travel in the options node ID + "_validation_args".
struct BuilderWithTableEnvironment {
    static constexpr frame::Options takes{true, true, true};
    frame::Version version;
    void operator()(Elements& elements, std::string_view table_id, std::string_view data_node_id,
                    const Config& config, std::string_view static_content_specification_id,
                    std::uint32_t static_content_protocol, std::string_view python_specification_id,
                    std::uint32_t python_protocol, bool should_write_parquet, bool force_spark_validation,
                    bool should_drop_invalid_rows) const {
        frame::add_nodes(
            version, elements, table_id, data_node_id, config,
            {static_content_specification_id, static_content_protocol, python_specification_id, python_protocol},
            {should_write_parquet, force_spark_validation, should_drop_invalid_rows});
    }
};

// v9 to v15: one environment for all tables of a room. The data node id comes first.
struct BuilderWithSharedEnvironment {
    static constexpr frame::Options takes{true, true, true};
    frame::Version version;
    void operator()(Elements& elements, std::string_view data_node_id, std::string_view table_id,
                    const Config& config, std::string_view static_content_specification_id,
                    std::uint32_t static_content_protocol, std::string_view python_specification_id,
                    std::uint32_t python_protocol, bool should_write_parquet, bool force_spark_validation,
                    bool should_drop_invalid_rows) const {
        frame::add_nodes(
            version, elements, table_id, data_node_id, config,
            {static_content_specification_id, static_content_protocol, python_specification_id, python_protocol},
            {should_write_parquet, force_spark_validation, should_drop_invalid_rows});
    }
};

// ---- one table's validation, whatever the builder ---------------------------------------------

// What a room hands its version's builder for one table.
struct TableValidation {
    std::string_view table_id;      // from which the nodes take their ids
    std::string_view data_node_id;  // the element that holds the upload
    const Config& config;
    frame::Workers workers;         // the driver (static content) and the Python enclave
    frame::Options options;         // the builder takes those of its kind and drops the others
};
using ValidateTable = void (*)(Elements& elements, const TableValidation& table);

// BUILDER (vN::add_nodes_for_validation) called with the argument list of its kind. REQUIRED are
// the switches the caller relies on reaching the builder: naming a builder that would drop one of
// them does not compile.
template <const auto& Builder, frame::Options Required = frame::Options{}>
void validate_with(Elements& elements, const TableValidation& t) {
    using B = std::decay_t<decltype(Builder)>;
    static_assert((!Required.write_parquet || B::takes.write_parquet) &&
                      (!Required.force_spark || B::takes.force_spark) &&
                      (!Required.drop_invalid_rows || B::takes.drop_invalid_rows),
                  "the builder drops a switch its caller relies on");
    const frame::Workers& w = t.workers;
    const frame::Options& o = t.options;
    if constexpr (std::is_same_v<B, BuilderWithoutFlags>) {
        Builder(elements, t.table_id, t.data_node_id, t.config, w.static_content_specification_id,
                w.static_content_protocol, w.python_specification_id, w.python_protocol);
    } else if constexpr (std::is_same_v<B, BuilderWithParquet>) {
        Builder(elements, t.table_id, t.data_node_id, t.config, w.static_content_specification_id,
                w.static_content_protocol, w.python_specification_id, w.python_protocol, o.write_parquet);
    } else if constexpr (std::is_same_v<B, BuilderWithSpark>) {
        Builder(elements, t.table_id, t.data_node_id, t.config, w.static_content_specification_id,
                w.static_content_protocol, w.python_specification_id, w.python_protocol, o.write_parquet,
                o.force_spark);
    } else if constexpr (std::is_same_v<B, BuilderWithTableEnvironment>) {
        Builder(elements, t.table_id, t.data_node_id, t.config, w.static_content_specification_id,
                w.static_content_protocol, w.python_specification_id, w.python_protocol, o.write_parquet,
                o.force_spark, o.drop_invalid_rows);
    } else {
        static_assert(std::is_same_v<B, BuilderWithSharedEnvironment>, "a validation builder");
        Builder(elements, t.data_node_id, t.table_id, t.config, w.static_content_specification_id,
                w.static_content_protocol, w.python_specification_id, w.python_protocol, o.write_parquet,
                o.force_spark, o.drop_invalid_rows);
    }
}

// ---- node ids for the callers -----------------------------------------------------------------

namespace common {
inline constexpr std::string_view VALIDATION_REPORT_FILENAME = frame::REPORT_FILENAME;
// ID + "_validation_report": the node that holds the table's validation report alone.
std::string get_validation_report_id(std::string_view table_id);
// The report node of the environment that a room's tables share (v9 to v12).
std::string get_validation_env_report_id();
}  // namespace common

// ---- the versions -----------------------------------------------------------------------------

namespace scripts {
inline constexpr std::string_view ENTRY = "validation/entry/run_validation.py";
}  // namespace scripts

using frame::Environment;

namespace v2 {
inline constexpr BuilderWithoutFlags add_nodes_for_validation{
    {"validation/table_validation/v2/run_validation.py", false, Environment::none, {}}};
using common::VALIDATION_REPORT_FILENAME;
using common::get_validation_report_id;
}  // namespace v2

namespace v3 {
inline constexpr BuilderWithoutFlags add_nodes_for_validation{
    {"validation/table_validation/v3/run_validation.py", false, Environment::none, {}}};
using common::VALIDATION_REPORT_FILENAME;
using common::get_validation_report_id;
}  // namespace v3

namespace v4 {
inline constexpr BuilderWithParquet add_nodes_for_validation{
    {"validation/table_validation/v4/run_validation.py", true, Environment::none, {}}};
using common::VALIDATION_REPORT_FILENAME;
}  // namespace v4

namespace v5 {
inline constexpr BuilderWithSpark add_nodes_for_validation{
    {"validation/table_validation/v5/run_validation.py", true, Environment::none, {}}};
using common::VALIDATION_REPORT_FILENAME;
using common::get_validation_report_id;
}  // namespace v5

namespace v6 {
inline constexpr BuilderWithSpark add_nodes_for_validation{
    {"validation/table_validation/v6/run_validation.py", true, Environment::none, {}}};
using common::VALIDATION_REPORT_FILENAME;
using common::get_validation_report_id;
}  // namespace v6

namespace v7 {
inline constexpr BuilderWithSpark add_nodes_for_validation{
    {"validation/table_validation/v7/run_validation.py", true, Environment::none, {}}};
using common::VALIDATION_REPORT_FILENAME;
using common::get_validation_report_id;
}  // namespace v7

namespace v8 {
inline constexpr BuilderWithTableEnvironment add_nodes_for_validation{
    {scripts::ENTRY, true, Environment::per_table, "zt_validation==0.1.1-rc2\n"}};
using common::VALIDATION_REPORT_FILENAME;
using common::get_validation_report_id;
// The report node of the table's own environment: ID + "_validation_env_report".
std::string get_validation_env_report_id(std::string_view table_id);
}  // namespace v8

// The pins of v10 and v11 end without a line feed.
namespace v9 {
inline constexpr BuilderWithSharedEnvironment add_nodes_for_validation{
    {scripts::ENTRY, true, Environment::shared, "zt_validation==0.1.2\n"}};
using common::VALIDATION_REPORT_FILENAME;
using common::get_validation_report_id;
using common::get_validation_env_report_id;
}  // namespace v9

namespace v10 {
inline constexpr BuilderWithSharedEnvironment add_nodes_for_validation{
    {scripts::ENTRY, true, Environment::shared, "zt_validation==0.1.3"}};
using common::VALIDATION_REPORT_FILENAME;
using common::get_validation_report_id;
using common::get_validation_env_report_id;
}  // namespace v10

namespace v11 {
inline constexpr BuilderWithSharedEnvironment add_nodes_for_validation{
    {scripts::ENTRY, true, Environment::shared, "zt_validation==0.1.4"}};
using common::VALIDATION_REPORT_FILENAME;
using common::get_validation_report_id;
using common::get_validation_env_report_id;
}  // namespace v11

namespace v12 {
inline constexpr BuilderWithSharedEnvironment add_nodes_for_validation{
    {scripts::ENTRY, true, Environment::shared, "zt_validation==0.1.5\n"}};
using common::VALIDATION_REPORT_FILENAME;
using common::get_validation_report_id;
using common::get_validation_env_report_id;
}  // namespace v12

namespace v13 {
inline constexpr BuilderWithSharedEnvironment add_nodes_for_validation{
    {scripts::ENTRY, true, Environment::shared, "zt_validation==0.1.7\n"}};
using common::VALIDATION_REPORT_FILENAME;
}  // namespace v13

namespace v14 {
inline constexpr BuilderWithSharedEnvironment add_nodes_for_validation{
    {scripts::ENTRY, true, Environment::shared, "zt_validation==0.1.8\n"}};
using common::VALIDATION_REPORT_FILENAME;
}  // namespace v14

namespace v15 {
inline constexpr BuilderWithSharedEnvironment add_nodes_for_validation{
    {scripts::ENTRY, true, Environment::shared, "zt_validation==0.2.1\n"}};
using common::VALIDATION_REPORT_FILENAME;
}  // namespace v15

}  // namespace zrc::validation
