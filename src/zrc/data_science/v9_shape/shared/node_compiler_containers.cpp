// The V9 kinds that run in container workers over static content: scripting, synthetic data and
// matching.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/json.hpp"
#include "messages/synthetic_data/synthetic_data.hpp"
#include "zrc/assets.hpp"
#include "zrc/data_science/shared/scripting_mount_points.hpp"
#include "zrc/data_science/v9_shape/shared/node_compiler_kinds.hpp"
#include "zrc/error/error.hpp"

namespace zrc::data_science::v9_shape::shared::kinds {

namespace ds = data_science::shared;

namespace {

// Frozen worker scripts: their bytes are part of every room that holds such a node.
constexpr std::string_view script_wrapper_asset = "data_science/v9/script_wrapper.py";
constexpr std::string_view match_filter_script_asset = "data_science/v9/match_filter.py";

// The match script at PATH. A version names one of few, the same for each of its nodes: the last
// one looked up is kept per thread, known by the address of its path.
std::string_view match_script(std::string_view path) {
    thread_local std::string_view last_path, last_script;
    if (path.data() != last_path.data() || path.size() != last_path.size()) {
        last_script = assets::get(path);
        last_path = path;
    }
    return last_script;
}

// The settings of a container over static content: only the log switches are the node's.
container::ContainerSettings logs(bool on_error, bool on_success) {
    return {.logs_on_error = on_error, .logs_on_success = on_success};
}

}  // namespace

// ---- scripting ---------------------------------------------------------------------------------

// Whatever the user's files are called, the container sees the main script under a fixed name and
// the other files under "code/". A Python script runs inside a fixed wrapper that reports its
// errors safely; the user's script is mounted beside it as "__main_script.py".
void compile_scripting(const Frame& f, const ScriptingComputationNodeV9& node) {
    const std::span<ScriptView> additional_scripts = f.texts.items<ScriptView>(node.additionalScripts.size());
    for (std::size_t i = 0; i < additional_scripts.size(); ++i) {
        additional_scripts[i] = {node.additionalScripts[i].name, node.additionalScripts[i].content};
    }
    compile_scripting(f, ScriptingJob{
                             .staticContentSpecificationId = node.staticContentSpecificationId,
                             .scriptingSpecificationId = node.scriptingSpecificationId,
                             .scriptingLanguage = node.scriptingLanguage,
                             .mainScript = {node.mainScript.name, node.mainScript.content},
                             .additionalScripts = additional_scripts,
                             .dependencies = node.dependencies,
                             .enableLogsOnError = node.enableLogsOnError,
                             .enableLogsOnSuccess = node.enableLogsOnSuccess,
                             .minimumContainerMemorySize = node.minimumContainerMemorySize,
                             .extraChunkCacheSizeToAvailableMemoryRatio = node.extraChunkCacheSizeToAvailableMemoryRatio,
                         });
}

void compile_scripting(const Frame& f, const ScriptingJob& node) {
    const auto static_content = specification(f.specifications, node.staticContentSpecificationId);

    // The scripts' mounts, the dependencies', then up to three of the language's: all of them end
    // up in this list, the main script's first.
    memory::List<container::Mount> mounts(f.texts, node.additionalScripts.size() + 1 + node.dependencies.size() + 3);
    mounts.push_back({});  // the main script's, known below
    for (std::size_t i = 0; i < node.additionalScripts.size(); ++i) {
        const auto& script = node.additionalScripts[i];
        const std::string_view id = f.texts.join(f.id, "_script_", std::to_string(i));
        add_static_content(f.elements, id, script.name, script.content, static_content);
        mounts.push_back({f.texts.join("code/", script.name), id});
    }

    const std::string_view main_id = f.texts.join(f.id, "_main_script");
    std::array<std::string_view, 3> command_words;
    std::span<const std::string_view> command;
    std::optional<python_env::PythonRun> run;
    std::string_view wrapped_id;
    if (const auto* python = std::get_if<PythonOptions>(&node.scriptingLanguage)) {
        static const std::string_view wrapper = assets::get(script_wrapper_asset);
        add_static_content(f.elements, main_id, node.mainScript.name, wrapper, static_content);
        wrapped_id = f.texts.join(main_id, "_wrapped");
        add_static_content(f.elements, wrapped_id, f.texts.join(node.mainScript.name, "_wrapped"), node.mainScript.content,
                           static_content);
        mounts.front().path = "script.py";
        // The environment is not looked up: its node ids are formed from the id as it stands.
        if (const auto& environment = python->customVirtualEnvironmentId) {
            run = python_env::python_run(f.texts, *environment, *environment, "script.py");
            command_words = run->command();
            command = command_words;
        } else {
            static constexpr std::string_view plain[] = {"python", "/input/script.py"};
            command = plain;
        }
    } else {
        add_static_content(f.elements, main_id, node.mainScript.name, node.mainScript.content, static_content);
        mounts.front().path = "script.R";
        static constexpr std::string_view r[] = {"Rscript", "/input/script.R"};
        command = r;
    }
    mounts.front().dependency = main_id;

    // A table leaf adds its check to what it mounts.
    memory::List<std::string_view> dependencies(f.texts, mounts.size() + 2 * node.dependencies.size() + 3);
    for (const auto& mount : mounts) dependencies.push_back(mount.dependency);
    for (const auto& [id, main, name] : collect_dependency_ids(node.dependencies, f.nodes, dependencies, f.texts)) {
        mounts.push_back(dependency_mount(id, name, main));
    }
    // The wrapped script, and the environment and its activation script where the script runs in one.
    const auto add_language_mount = [&](const container::Mount& mount) {
        dependencies.push_back(mount.dependency);
        mounts.push_back(mount);
    };
    if (!wrapped_id.empty()) add_language_mount({"__main_script.py", wrapped_id});
    if (run) {
        add_language_mount({python_env::PythonRun::environment_mount, run->environment});
        add_language_mount({python_env::PythonRun::activation_mount, run->activation});
    }

    const container::ContainerSettings settings{
        .logs_on_error = node.enableLogsOnError,
        .logs_on_success = node.enableLogsOnSuccess,
        .minimum_memory_size = node.minimumContainerMemorySize,
        .extra_chunk_cache_size_to_available_memory_ratio = node.extraChunkCacheSizeToAvailableMemoryRatio,
        .allow_all_requests = f.allow_all_requests,
    };
    const auto scripting = specification(f.specifications, node.scriptingSpecificationId);
    add_container(f.elements, f.texts.join(f.id, "_container"), f.name, command, mounts, settings, dependencies, scripting);
}

// ---- synthetic data ----------------------------------------------------------------------------

void compile_synthetic_data(const Frame& f, const ds::SyntheticDataComputationNode& node) {
    const auto static_content = specification(f.specifications, node.staticContentSpecificationId);
    const std::string_view config_id = f.texts.join(f.id, "_configuration");
    // The static content is the configuration length-delimited, length prefix included.
    add_static_content(f.elements, config_id, f.texts.join(f.name, "_configuration"),
                       encoded(ds::synthetic_data_worker_configuration(node)),
                       static_content);

    memory::List<std::string_view> dependencies(f.texts, 3);  // the configuration, the input and a table's check
    dependencies.push_back(config_id);
    const auto synthesis = specification(f.specifications, node.synthSpecificationId);
    const auto ids = get_enclave_dependency_node_ids(node.dependency, f.nodes, f.texts);
    if (!ids) fail_no_node_found(node.dependency);
    const std::string_view input = ids->add_to_dependencies(dependencies);

    static constexpr std::string_view command[] = {"generate-synth-data"};
    const container::Mount mounts[] = {{"config", config_id}, {"input", input}};
    add_container(f.elements, f.texts.join(f.id, "_container"), f.name, command, mounts,
                  logs(node.enableLogsOnError, node.enableLogsOnSuccess), dependencies, synthesis);
}

// ---- matching ----------------------------------------------------------------------------------

// The match container joins the dependencies; the filter container passes on all of its output
// but the joined rows, and is the node analysts are given.
void compile_match(const Frame& f, const ds::MatchingComputationNode& node) {
    // Each dependency (and a table's check), then the configuration and the script.
    memory::List<std::string_view> dependencies(f.texts, 2 * node.dependencies.size() + 2);
    std::vector<std::string> paths;
    paths.reserve(node.dependencies.size());
    memory::List<container::Mount> mounts(f.texts, node.dependencies.size() + 2);
    for (const auto& dependency : node.dependencies) {
        const NodeV9* input = find_node(f.nodes, dependency);
        if (!input) fail_no_node_found(dependency);
        const std::string_view main_id =
            get_enclave_dependency_node_id_from_node(*input, f.texts).add_to_dependencies(dependencies);
        const auto mount = dependency_mount(dependency, input->name, main_id);
        paths.emplace_back(mount.path);
        mounts.push_back(mount);
    }
    const auto static_content = specification(f.specifications, node.staticContentSpecificationId);
    auto config = ds::MatchingComputeNodeConfig::try_from(node);
    config.set_dependency_paths(std::move(paths));
    std::string config_text;
    try {
        config_text = json::to_string(config);
    } catch (const json::Error& e) {
        throw error::CompileError(e.text());
    }

    const std::string_view config_id = f.texts.join(f.id, "_matching_config");
    add_static_content(f.elements, config_id, config_id, config_text, static_content);
    dependencies.push_back(config_id);
    mounts.push_back({"matching_node_config.json", config_id});
    const std::string_view script_id = f.texts.join(f.id, "_script");
    add_static_content(f.elements, script_id, script_id, match_script(f.version.match_script), static_content);
    dependencies.push_back(script_id);
    mounts.push_back({"match.py", script_id});

    const auto matching = specification(f.specifications, node.specificationId);
    const std::string_view match_id = f.texts.join(f.id, "_match_node");
    static constexpr std::string_view match_command[] = {"python3", "/input/match.py"};
    add_container(f.elements, match_id, match_id, match_command, mounts,
                  logs(node.enableLogsOnError, node.enableLogsOnSuccess), dependencies, matching);
    const std::string_view filter_script_id = f.texts.join(f.id, "_match_filter_script");
    static const std::string_view filter_script = assets::get(match_filter_script_asset);
    add_static_content(f.elements, filter_script_id, filter_script_id, filter_script, static_content);
    static constexpr std::string_view filter_command[] = {"python3", "/input/match_filter.py"};
    const container::Mount filter_mounts[] = {{"match_results", match_id}, {"match_filter.py", filter_script_id}};
    const std::string_view filter_dependencies[] = {match_id, filter_script_id};
    add_container(f.elements, f.texts.join(f.id, "_match_filter_node"), f.name, filter_command, filter_mounts,
                  logs(node.enableLogsOnError, node.enableLogsOnSuccess), filter_dependencies, matching);
}

}  // namespace zrc::data_science::v9_shape::shared::kinds
