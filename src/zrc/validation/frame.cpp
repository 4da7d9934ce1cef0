#include "zrc/validation/frame.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <utility>

#include "json/error.hpp"
#include "json/json.hpp"
#include "json/schema.hpp"
#include "memory/texts.hpp"
#include "messages/static_content/static_content.hpp"
#include "text/concat.hpp"
#include "zrc/assets.hpp"
#include "zrc/container/container.hpp"
#include "zrc/python_env/python_env.hpp"
#include "zrc/error/convert.hpp"

namespace zrc::validation::frame {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace env = python_env;

// The three switches as the entry script reads them from "/input/args.json".
struct OptionsRecord {
    bool should_write_parquet;
    bool force_spark_validation;
    bool should_drop_invalid_rows;
};
ZRC_JSON_TYPE(OptionsRecord);
ZRC_JSON_DEFINE(OptionsRecord, json::record("OptionsRecord",
    json::field("should_write_parquet", &OptionsRecord::should_write_parquet),
    json::field("force_spark_validation", &OptionsRecord::force_spark_validation),
    json::field("should_drop_invalid_rows", &OptionsRecord::should_drop_invalid_rows)));

namespace {

constexpr std::string_view SCRIPT_ID = "__validation_script";
constexpr std::string_view CHECK_ID = "__validation_check";
constexpr std::string_view CHECK_SCRIPT = "validation/check_validation.py";
constexpr std::string_view SCRIPT_FILE = "run_validation.py";
constexpr std::string_view REPORT_SUFFIX = "_validation_report";
constexpr std::string_view REPORT_PATH = "/output/validation-report.json";
constexpr std::string_view UPSTREAM_REPORT_PATH = "/input/validation/validation-report.json";
static_assert(REPORT_PATH.ends_with(REPORT_FILENAME) && UPSTREAM_REPORT_PATH.ends_with(REPORT_FILENAME));
constexpr std::string_view LOG_COMMAND[] = {"sh", "-c", "cp /input/upstream/container.log /output/ 2> /dev/null || :"};
constexpr std::string_view REPORT_COMMAND[] = {"cp", UPSTREAM_REPORT_PATH, REPORT_PATH};
constexpr std::string_view CHECK_COMMAND[] = {"python", "/input/check_validation.py"};
constexpr std::string_view HALF_BUILT_ENVIRONMENT =
    "The python environment for the validation was not constructed correctly. The environment needs to have both a "
    "creation and an activation node!";

using text::concat;
using container::thread_container_configuration;
using container::Mount;

// The content, often a whole script, is framed where it goes rather than copied into a
// configuration first.
void append_static(Elements& elements, const Workers& workers, std::string_view id, std::string_view content,
                   std::optional<std::string_view> name = std::nullopt) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    const auto head = static_content_worker_configuration_head(content.size());
    elements.add_branch({.id = id,
                         .name = name.value_or(id),
                         .config = {bytes, content.size()},
                         .config_head = head,
                         .dependencies = {},
                         .output_format = dr::ComputeNodeOutputFormat::Raw,
                         .protocol = workers.static_content_protocol,
                         .attestation_specification_id = workers.static_content_specification_id});
}

void append_container(Elements& elements, const Workers& workers, std::string_view id,
                      std::span<const std::uint8_t> config, std::span<const std::string_view> dependencies) {
    elements.add_branch({.id = id,
                         .name = id,
                         .config = config,
                         .dependencies = dependencies,
                         .output_format = dr::ComputeNodeOutputFormat::Zip,
                         .protocol = workers.python_protocol,
                         .attestation_specification_id = workers.python_specification_id});
}

void append_container(Elements& elements, const Workers& workers, std::string_view id,
                      std::span<const std::string_view> command, std::span<const Mount> mounts,
                      std::span<const std::string_view> dependencies, bool logs_on_success) {
    append_container(elements, workers, id,
                     thread_container_configuration(command, mounts, {.logs_on_success = logs_on_success}),
                     dependencies);
}

// The ids of a table's nodes, the table id followed by each suffix.
class TableIds {
public:
    enum Id : std::size_t { validation, config, args, log, report, check, count };

    explicit TableIds(std::string_view table_id) {
        for (std::size_t i = 0; i < count; ++i) ids_[i] = texts_.join(table_id, SUFFIXES[i]);
    }
    TableIds(const TableIds&) = delete;
    TableIds& operator=(const TableIds&) = delete;

    std::string_view operator[](Id id) const { return ids_[id]; }

private:
    static constexpr std::string_view SUFFIXES[count] = {"_validation",     "_validation_config",
                                                          "_validation_args", "_validation_log",
                                                          REPORT_SUFFIX,      "_validation_check"};
    memory::Texts texts_;
    std::array<std::string_view, count> ids_;
};

// The shared environment's run is the same for every table of every room: made once.
const env::PythonRun& shared_run() {
    static memory::Texts texts;
    static const env::PythonRun run = env::python_run(texts, SHARED_ENVIRONMENT_ID, SHARED_ENVIRONMENT_ID, SCRIPT_FILE);
    return run;
}

// Where the shared nodes were found last (see Writer::contains): rooms compile on several
// threads, each with a list of its own.
struct Hints {
    std::size_t script = 0;
    std::size_t check = 0;
    std::size_t activation = 0;
    std::size_t creation = 0;
};
thread_local Hints shared_node_hints;

// Creates the environment that RUN runs in unless the list holds it. A shared environment must be
// whole: its creation and activation nodes come together, and one without the other is refused.
// A table's own environment is known by its activation script alone.
void ensure_environment(const Version& version, Elements& elements, std::string_view env_id,
                        const env::PythonRun& run, const Workers& workers, Hints& hints) {
    const bool activation = elements.contains(run.activation, hints.activation);
    if (version.environment == Environment::shared &&
        activation != elements.contains(run.environment, hints.creation))
        throw error::CompileError(std::string(HALF_BUILT_ENVIRONMENT));
    if (activation) return;
    const env::Specification static_content{workers.static_content_specification_id, workers.static_content_protocol};
    env::add_python_env_creation(env_id, elements, version.requirements, static_content,
                                 {workers.python_specification_id, workers.python_protocol});
    env::add_python_env_activation(env_id, elements, static_content);
}

// The options record of each combination of the three switches, written once.
std::string_view options_json(const Options& options) {
    static const std::array<std::string, 8> texts = [] {
        std::array<std::string, 8> all;
        for (unsigned i = 0; i < all.size(); ++i)
            all[i] = json::to_string(OptionsRecord{(i & 1) != 0, (i & 2) != 0, (i & 4) != 0});
        return all;
    }();
    return texts[unsigned{options.write_parquet} | unsigned{options.force_spark} << 1 |
                 unsigned{options.drop_invalid_rows} << 2];
}

void append_nodes(const Version& version, Elements& elements, std::string_view table_id, std::string_view data_node_id,
                  const validation_config::ValidationConfig& config, const Workers& workers, const Options& options) {
    const TableIds ids(table_id);
    const std::string_view validation_id = ids[TableIds::validation];
    const std::string_view config_id = ids[TableIds::config];
    const bool with_environment = version.environment != Environment::none;
    const std::string_view env_id = version.environment == Environment::shared ? SHARED_ENVIRONMENT_ID : validation_id;
    memory::Texts texts;  // of the table's own environment
    env::PythonRun table_run;
    if (version.environment == Environment::per_table) table_run = env::python_run(texts, env_id, env_id, SCRIPT_FILE);
    const env::PythonRun& run = version.environment == Environment::shared ? shared_run() : table_run;

    Hints& hints = shared_node_hints;  // one look-up of the thread's hints for the whole table
    if (with_environment) ensure_environment(version, elements, env_id, run, workers, hints);
    if (!elements.contains(SCRIPT_ID, hints.script))
        append_static(elements, workers, SCRIPT_ID, assets::get(version.script));
    if (!elements.contains(CHECK_ID, hints.check))
        append_static(elements, workers, CHECK_ID, assets::get(CHECK_SCRIPT));

    // The validation container mounts the script, the configuration and the data, and with an
    // environment also the options and the environment itself; it depends on the nodes it mounts,
    // the data first.
    std::array<Mount, 6> mounts{
        {{SCRIPT_FILE, SCRIPT_ID}, {"validation_config", config_id}, {"input_data", data_node_id}}};
    std::array<std::string_view, 6> dependencies{data_node_id, SCRIPT_ID, config_id};
    std::size_t count = 3;  // of mounts and of dependencies alike
    std::span<const std::uint8_t> validation_container;  // in the thread's buffer, used before the next
    if (with_environment) {
        const std::string_view args_id = ids[TableIds::args];
        // The options node carries the configuration node's name, not its own id.
        append_static(elements, workers, args_id, options_json(options), config_id);
        mounts[count] = {"args.json", args_id};
        mounts[count + 1] = {env::PythonRun::environment_mount, run.environment};
        mounts[count + 2] = {env::PythonRun::activation_mount, run.activation};
        dependencies[count] = args_id;
        dependencies[count + 1] = run.environment;
        dependencies[count + 2] = run.activation;
        count += 3;
        validation_container = thread_container_configuration(run.command(), std::span(mounts).first(count),
                                                              {.logs_on_success = version.keep_log});
    } else {
        const std::string_view command[] = {
            "python",   "/input/run_validation.py",
            "--input",  "/input/input_data",
            "--config", "/input/validation_config",
            "--bin",    "/bin/validate",
            "--output", options.write_parquet ? "/output/dataset.parquet" : "/output/dataset.csv",
            "--report", REPORT_PATH,
            "--types",  "/output/types",
            "--force-spark"};  // the last only when forced
        const std::size_t words = std::size(command) - (options.force_spark ? 0 : 1);
        validation_container = thread_container_configuration(std::span(command).first(words),
                                                              std::span(mounts).first(count),
                                                              {.logs_on_success = version.keep_log});
    }

    // Hashed columns are rare: a configuration without any is written as it is, not copied first.
    const auto& columns = std::get<validation_config::v0::ValidationConfigV0>(config).columns;
    const bool hashed = std::ranges::any_of(columns, [](const auto& column) { return column.hashWith.has_value(); });
    // Read where it was written: its element copies it, so it needs no copy of its own first.
    const auto add_config = [&](std::string_view config_json) {
        append_static(elements, workers, config_id, config_json);
    };
    if (hashed) {
        json::with_text(config.with_hash_format_if_required(), add_config);
    } else {
        json::with_text(config, add_config);
    }
    append_container(elements, workers, validation_id, validation_container, std::span(dependencies).first(count));
    // The nodes that read the validation's result depend on it, the check also on its script.
    const std::string_view readers_dependencies[] = {validation_id, CHECK_ID};
    const auto on_validation = std::span(readers_dependencies).first(1);
    if (version.keep_log) {
        const Mount log_mounts[] = {{"upstream", validation_id}};
        append_container(elements, workers, ids[TableIds::log], LOG_COMMAND, log_mounts, on_validation, true);
    }
    const Mount report_mounts[] = {{"validation", validation_id}};
    append_container(elements, workers, ids[TableIds::report], REPORT_COMMAND, report_mounts, on_validation, false);
    const Mount check_mounts[] = {{"check_validation.py", CHECK_ID}, {"validation", validation_id}};
    append_container(elements, workers, ids[TableIds::check], CHECK_COMMAND, check_mounts, readers_dependencies,
                     false);
}

}  // namespace

std::string report_id(std::string_view table_id) { return concat(table_id, REPORT_SUFFIX); }

void add_nodes(const Version& version, Elements& elements, std::string_view table_id, std::string_view data_node_id,
               const validation_config::ValidationConfig& config, const Workers& workers, const Options& options) {
    // Writing into memory does not fail in practice; should the writer fail, the nodes appended
    // before stay and the caller sees the writer's text.
    try {
        append_nodes(version, elements, table_id, data_node_id, config, workers, options);
    } catch (const json::Error& e) {
        throw error::from(e);
    }
}

}  // namespace zrc::validation::frame
