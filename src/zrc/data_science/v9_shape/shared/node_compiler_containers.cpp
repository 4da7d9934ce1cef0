// The V9 kinds that run in container workers over static content: scripting, synthetic data and
// matching.
#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>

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

cc::StaticImage image(std::vector<std::string> command, std::vector<cc::MountPoint> mount_points, bool logs_on_error,
                      bool logs_on_success) {
    return cc::StaticImage{.command = std::move(command),
                           .mount_points = std::move(mount_points),
                           .output_path = "/output",
                           .enable_logs_on_error = logs_on_error,
                           .enable_logs_on_success = logs_on_success};
}

// A command's words, each built once: a list of std::string from braces is built, then copied.
std::vector<std::string> words(std::initializer_list<std::string_view> list) {
    std::vector<std::string> out;
    out.reserve(list.size());
    for (const auto word : list) out.emplace_back(word);
    return out;
}

}  // namespace

// ---- scripting ---------------------------------------------------------------------------------

// Whatever the user's files are called, the container sees the main script under a fixed name and
// the other files under "code/". A Python script runs inside a fixed wrapper that reports its
// errors safely; the user's script is mounted beside it as "__main_script.py".
void compile_scripting(const Frame& f, const ScriptingComputationNodeV9& node) {
    std::vector<ScriptView> additional_scripts;
    additional_scripts.reserve(node.additionalScripts.size());
    for (const auto& script : node.additionalScripts) additional_scripts.push_back({script.name, script.content});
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

    // The main script's mount, the other scripts', the dependencies', then up to three of the
    // language's: all of them end up in this list.
    std::vector<cc::MountPoint> script_mounts;
    script_mounts.reserve(node.additionalScripts.size() + 1 + node.dependencies.size() + 3);
    script_mounts.push_back({});  // the main script's, known below
    for (std::size_t i = 0; i < node.additionalScripts.size(); ++i) {
        const auto& script = node.additionalScripts[i];
        std::string id = concat(f.id, "_script_" + std::to_string(i));
        add_static_content(f.elements, id, std::string(script.name), script.content, static_content);
        script_mounts.push_back({concat("code/", script.name), std::move(id)});
    }

    std::string main_id = concat(f.id, "_main_script");
    std::vector<std::string> command;
    std::vector<cc::MountPoint> language_mounts;
    if (const auto* python = std::get_if<PythonOptions>(&node.scriptingLanguage)) {
        language_mounts.reserve(3);
        static const std::string_view wrapper = assets::get(script_wrapper_asset);
        add_static_content(f.elements, main_id, std::string(node.mainScript.name), wrapper, static_content);
        std::string wrapped_id = concat(main_id, "_wrapped");
        add_static_content(f.elements, wrapped_id, concat(node.mainScript.name, "_wrapped"), node.mainScript.content,
                           static_content);
        language_mounts.push_back({"__main_script.py", std::move(wrapped_id)});
        script_mounts.front().path = "script.py";
        // The environment is not looked up: its node ids are formed from the id as it stands.
        if (const auto& environment = python->customVirtualEnvironmentId) {
            command = python_env::get_python_command(*environment, *environment, "script.py", language_mounts);
        } else {
            command = words({"python", "/input/script.py"});
        }
    } else {
        add_static_content(f.elements, main_id, std::string(node.mainScript.name), node.mainScript.content, static_content);
        script_mounts.front().path = "script.R";
        command = words({"Rscript", "/input/script.R"});
    }
    script_mounts.front().dependency = std::move(main_id);

    std::vector<std::string> dependencies;
    // A table leaf adds its check to what it mounts.
    dependencies.reserve(script_mounts.size() + 2 * node.dependencies.size() + language_mounts.size());
    for (const auto& mount : script_mounts) dependencies.push_back(mount.dependency);
    auto dependency_mounts = ds::collect_dependency_mount_points(collect_dependency_ids(node.dependencies, f.nodes, dependencies), f.nodes);
    for (const auto& mount : language_mounts) dependencies.push_back(mount.dependency);

    auto mounts = std::move(script_mounts);
    for (auto* list : {&dependency_mounts, &language_mounts}) {
        for (auto& mount : *list) mounts.push_back(std::move(mount));
    }
    auto container = image(std::move(command), std::move(mounts), node.enableLogsOnError, node.enableLogsOnSuccess);
    container.minimum_container_memory_size = node.minimumContainerMemorySize;
    container.extra_chunk_cache_size_to_available_memory_ratio = node.extraChunkCacheSizeToAvailableMemoryRatio;
    container.proxy_configuration = f.proxy;

    const auto scripting = specification(f.specifications, node.scriptingSpecificationId);
    add_container(f.elements, concat(f.id, "_container"), f.name, std::move(container), dependencies, scripting);
}

// ---- synthetic data ----------------------------------------------------------------------------

void compile_synthetic_data(const Frame& f, const ds::SyntheticDataComputationNode& node) {
    const auto static_content = specification(f.specifications, node.staticContentSpecificationId);
    std::string config_id = concat(f.id, "_configuration");
    // The static content is the configuration length-delimited, length prefix included.
    add_static_content(f.elements, config_id, concat(f.name, "_configuration"),
                       encode_synthetic_data_worker_configuration(ds::synthetic_data_worker_configuration(node)),
                       static_content);

    std::vector<std::string> dependencies{config_id};
    const auto synthesis = specification(f.specifications, node.synthSpecificationId);
    auto ids = get_enclave_dependency_node_ids(node.dependency, f.nodes);
    if (!ids) fail_no_node_found(node.dependency);
    std::string input = std::move(*ids).add_to_dependencies(dependencies);

    add_container(f.elements, concat(f.id, "_container"), f.name,
                  image({"generate-synth-data"}, {{"config", std::move(config_id)}, {"input", std::move(input)}},
                        node.enableLogsOnError, node.enableLogsOnSuccess),
                  dependencies, synthesis);
}

// ---- matching ----------------------------------------------------------------------------------

// The match container joins the dependencies; the filter container passes on all of its output
// but the joined rows, and is the node analysts are given.
void compile_match(const Frame& f, const ds::MatchingComputationNode& node) {
    std::vector<std::string> dependencies;
    std::vector<std::string> paths;
    std::vector<cc::MountPoint> mounts;
    for (const auto& dependency : node.dependencies) {
        auto ids = get_enclave_dependency_node_ids(dependency, f.nodes);
        if (!ids) fail_no_node_found(dependency);
        auto mount = dependency_mount_point(dependency, f.nodes, std::move(*ids).add_to_dependencies(dependencies));
        paths.push_back(mount.path);
        mounts.push_back(std::move(mount));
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

    std::string config_id = concat(f.id, "_matching_config");
    add_static_content(f.elements, config_id, config_id, config_text, static_content);
    dependencies.push_back(config_id);
    mounts.push_back({"matching_node_config.json", std::move(config_id)});
    std::string script_id = concat(f.id, "_script");
    add_static_content(f.elements, script_id, script_id, assets::get(f.version.match_script), static_content);
    dependencies.push_back(script_id);
    mounts.push_back({"match.py", std::move(script_id)});

    const auto matching = specification(f.specifications, node.specificationId);
    std::string match_id = concat(f.id, "_match_node");
    add_container(f.elements, match_id, match_id,
                  image({"python3", "/input/match.py"}, std::move(mounts), node.enableLogsOnError, node.enableLogsOnSuccess),
                  dependencies, matching);
    std::string filter_script_id = concat(f.id, "_match_filter_script");
    add_static_content(f.elements, filter_script_id, filter_script_id, assets::get(match_filter_script_asset), static_content);
    const std::array<std::string, 2> filter_dependencies{match_id, filter_script_id};
    add_container(f.elements, concat(f.id, "_match_filter_node"), f.name,
                  image({"python3", "/input/match_filter.py"},
                        {{"match_results", match_id}, {"match_filter.py", filter_script_id}}, node.enableLogsOnError,
                        node.enableLogsOnSuccess),
                  filter_dependencies, matching);
}

}  // namespace zrc::data_science::v9_shape::shared::kinds
