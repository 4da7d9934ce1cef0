#include "zrc/validation/frame.hpp"

#include <algorithm>
#include <span>
#include <utility>

#include "json/error.hpp"
#include "json/schema.hpp"
#include "messages/container_worker/container_worker.hpp"
#include "messages/static_content/static_content.hpp"
#include "text/concat.hpp"
#include "zrc/assets.hpp"
#include "zrc/python_env/python_env.hpp"
#include "zrc/elements/elements.hpp"
#include "zrc/error/convert.hpp"

namespace zrc::validation::frame {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace cc = kelvo_container_worker_api::proto::compute_container;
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
constexpr std::string_view LOG_COMMAND = "cp /input/upstream/container.log /output/ 2> /dev/null || :";
constexpr std::string_view HALF_BUILT_ENVIRONMENT =
    "The python environment for the validation was not constructed correctly. The environment needs to have both a "
    "creation and an activation node!";

using text::concat;

void append_node(Elements& elements, std::string id, std::string name, wire::Bytes config,
                 std::vector<std::string> dependencies, dr::ComputeNodeOutputFormat format,
                 std::string_view specification_id, std::uint32_t protocol) {
    dr::ComputeNodeBranch branch{
        .config = std::move(config),
        .dependencies = std::move(dependencies),
        .output_format = format,
        .protocol = dr::ComputeNodeProtocol{protocol},
        .attestation_specification_id = std::string(specification_id),
    };
    elements.push_back(dr::ConfigurationElement{
        .id = std::move(id),
        .element = dr::ComputeNode{.node_name = std::move(name), .node = std::move(branch)},
    });
}

void append_static(Elements& elements, const Workers& workers, std::string id, std::string name,
                   std::string_view content) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    append_node(elements, std::move(id), std::move(name),
                encode_static_content_worker_configuration(std::span(bytes, content.size())), {},
                dr::ComputeNodeOutputFormat::Raw, workers.static_content_specification_id,
                workers.static_content_protocol);
}

void append_static(Elements& elements, const Workers& workers, std::string id, std::string_view content) {
    std::string name = id;
    append_static(elements, workers, std::move(id), std::move(name), content);
}

struct Container {
    std::vector<std::string> command;
    std::vector<cc::MountPoint> mounts;
    std::vector<std::string> dependencies;
    bool logs_on_success;
};

void append_container(Elements& elements, const Workers& workers, std::string id, Container c) {
    cc::StaticImage image{
        .command = std::move(c.command),
        .mount_points = std::move(c.mounts),
        .output_path = "/output",
        .enable_logs_on_error = true,
        .enable_logs_on_success = c.logs_on_success,
    };
    std::string name = id;
    append_node(elements, std::move(id), std::move(name),
                wire::encode_length_delimited(cc::ContainerWorkerConfiguration{std::move(image)}),
                std::move(c.dependencies), dr::ComputeNodeOutputFormat::Zip, workers.python_specification_id,
                workers.python_protocol);
}

// Creates the environment ENV unless the list holds it. A shared environment must be whole: its
// creation and activation nodes come together, and one without the other is refused. A table's
// own environment is known by its activation script alone.
void ensure_environment(const Version& version, Elements& elements, std::string_view env_id, const Workers& workers) {
    thread_local std::size_t activation_hint = 0;
    thread_local std::size_t creation_hint = 0;
    const bool activation = elements::contains(elements, concat(env_id, "_env_activation_script"), activation_hint);
    if (version.environment == Environment::shared &&
        activation != elements::contains(elements, concat(env_id, "_env_create"), creation_hint))
        throw error::CompileError(std::string(HALF_BUILT_ENVIRONMENT));
    if (activation) return;
    const env::Specification static_content{workers.static_content_specification_id, workers.static_content_protocol};
    env::add_python_env_creation(env_id, elements, version.requirements, static_content,
                                 {workers.python_specification_id, workers.python_protocol});
    env::add_python_env_activation(env_id, elements, static_content);
}

void append_nodes(const Version& version, Elements& elements, std::string_view table_id, std::string_view data_node_id,
                  const validation_config::ValidationConfig& config, const Workers& workers, const Options& options) {
    const std::string validation_id = concat(table_id, "_validation");
    const std::string config_id = concat(table_id, "_validation_config");
    const bool with_environment = version.environment != Environment::none;
    const std::string_view env_id = version.environment == Environment::shared ? SHARED_ENVIRONMENT_ID : validation_id;

    if (with_environment) ensure_environment(version, elements, env_id, workers);
    thread_local std::size_t script_hint = 0;
    thread_local std::size_t check_hint = 0;
    if (!elements::contains(elements, SCRIPT_ID, script_hint))
        append_static(elements, workers, std::string(SCRIPT_ID), assets::get(version.script));
    if (!elements::contains(elements, CHECK_ID, check_hint))
        append_static(elements, workers, std::string(CHECK_ID), assets::get(CHECK_SCRIPT));

    // The validation container mounts the script, the configuration and the data, and with an
    // environment also the options and the environment itself.
    Container validation{
        .mounts = {{std::string(SCRIPT_FILE), std::string(SCRIPT_ID)},
                   {"validation_config", config_id},
                   {"input_data", std::string(data_node_id)}},
        .dependencies = {std::string(data_node_id), std::string(SCRIPT_ID), config_id},
        .logs_on_success = version.keep_log,
    };
    if (with_environment) {
        const std::string args_id = concat(table_id, "_validation_args");
        // The options node carries the configuration node's name, not its own id.
        append_static(
            elements, workers, args_id, config_id,
            json::to_string(OptionsRecord{options.write_parquet, options.force_spark, options.drop_invalid_rows}));
        validation.mounts.push_back({"args.json", args_id});
        validation.dependencies.push_back(args_id);
        const std::size_t own_mounts = validation.mounts.size();
        validation.command = env::get_python_command(env_id, env_id, SCRIPT_FILE, validation.mounts);
        for (std::size_t i = own_mounts; i < validation.mounts.size(); ++i)
            validation.dependencies.push_back(validation.mounts[i].dependency);
    } else {
        validation.command = {"python",   "/input/run_validation.py",
                              "--input",  "/input/input_data",
                              "--config", "/input/validation_config",
                              "--bin",    "/bin/validate",
                              "--output", options.write_parquet ? "/output/dataset.parquet" : "/output/dataset.csv",
                              "--report", concat("/output/", REPORT_FILENAME),
                              "--types",  "/output/types"};
        if (options.force_spark) validation.command.emplace_back("--force-spark");
    }

    append_static(elements, workers, config_id, config.with_hash_format_if_required().to_json());
    append_container(elements, workers, validation_id, std::move(validation));
    if (version.keep_log) {
        append_container(elements, workers, concat(table_id, "_validation_log"),
                         {.command = {"sh", "-c", std::string(LOG_COMMAND)},
                          .mounts = {{"upstream", validation_id}},
                          .dependencies = {validation_id},
                          .logs_on_success = true});
    }
    append_container(
        elements, workers, report_id(table_id),
        {.command = {"cp", concat("/input/validation/", REPORT_FILENAME), concat("/output/", REPORT_FILENAME)},
         .mounts = {{"validation", validation_id}},
         .dependencies = {validation_id},
         .logs_on_success = false});
    append_container(elements, workers, concat(table_id, "_validation_check"),
                     {.command = {"python", "/input/check_validation.py"},
                      .mounts = {{"check_validation.py", std::string(CHECK_ID)}, {"validation", validation_id}},
                      .dependencies = {validation_id, std::string(CHECK_ID)},
                      .logs_on_success = false});
}

}  // namespace

std::string report_id(std::string_view table_id) { return concat(table_id, "_validation_report"); }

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
