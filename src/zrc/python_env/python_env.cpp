#include "zrc/python_env/python_env.hpp"

#include <array>
#include <cassert>
#include <span>
#include <utility>

#include "messages/static_content/static_content.hpp"
#include "text/concat.hpp"
#include "zrc/assets.hpp"
#include "zrc/container/container.hpp"

namespace zrc::python_env {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace cc = kelvo_container_worker_api::proto::compute_container;

namespace {

// Frozen: their bytes are part of every compiled room that builds an environment.
constexpr std::string_view creation_script_asset = "python_env/v0/env_creation.py";
constexpr std::string_view activation_script_asset = "python_env/v0/env_activation.sh";

}  // namespace

std::string_view env_creation_script() { return assets::get(creation_script_asset); }
std::string_view env_activation_script() { return assets::get(activation_script_asset); }

namespace {

using text::concat;

void add_static_content(elements::Writer& elements, std::string_view id, std::span<const std::uint8_t> config,
                        Specification spec, std::span<const std::uint8_t> config_head = {}) {
    elements.add_branch({.id = id,
                         .name = id,
                         .config = config,
                         .config_head = config_head,
                         .dependencies = {},
                         .output_format = dr::ComputeNodeOutputFormat::Raw,
                         .protocol = spec.worker_protocol,
                         .attestation_specification_id = spec.id});
}

// A static content node holding CONTENT, framed where it goes rather than copied into a
// configuration first.
void add_static_text(elements::Writer& elements, std::string_view id, std::string_view content, Specification spec) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    add_static_content(elements, id, std::span(bytes, content.size()), spec,
                       static_content_worker_configuration_head(content.size()));
}

// A container that only reads the outputs it mounts (two at most), so its dependencies are its
// mount points' nodes.
void add_container(elements::Writer& elements, std::string_view id, std::span<const std::string_view> command,
                   std::span<const container::Mount> mounts, const container::ContainerSettings& settings,
                   Specification spec) {
    std::array<std::string_view, 2> dependencies;
    assert(mounts.size() <= dependencies.size());
    for (std::size_t i = 0; i < mounts.size(); ++i) dependencies[i] = mounts[i].dependency;
    elements.add_branch({.id = id,
                         .name = id,
                         .config = container::thread_container_configuration(command, mounts, settings),
                         .dependencies = std::span<const std::string_view>(dependencies).first(mounts.size()),
                         .output_format = dr::ComputeNodeOutputFormat::Zip,
                         .protocol = spec.worker_protocol,
                         .attestation_specification_id = spec.id});
}

}  // namespace

// The report container's id is the environment's id and this suffix.
constexpr std::string_view env_report_suffix = "_env_report";

std::string get_env_report_id(std::string_view environment_id) { return concat(environment_id, env_report_suffix); }

void add_python_env_creation(std::string_view environment_id, elements::Writer& elements,
                                    std::string_view requirements,
                                    Specification static_content, Specification python,
                                    std::optional<std::uint64_t> minimum_container_memory_size,
                                    std::optional<float> extra_chunk_cache_size_to_available_memory_ratio) {
    memory::Texts texts;
    const std::string_view script_id = texts.join(environment_id, "_env_creation_script");
    const std::string_view requirements_id = texts.join(environment_id, "_env_requirements");
    const std::string_view create_id = texts.join(environment_id, "_env_create");

    // The scripts' configurations, encoded once for the process, are looked up once too.
    static const std::span<const std::uint8_t> creation_script = assets::static_content_config(creation_script_asset);
    add_static_content(elements, script_id, creation_script, static_content);
    add_static_text(elements, requirements_id, requirements, static_content);

    container::ContainerSettings settings{
        .logs_on_success = true,
        .minimum_memory_size = minimum_container_memory_size,
        .extra_chunk_cache_size_to_available_memory_ratio = extra_chunk_cache_size_to_available_memory_ratio,
        // Installing the requirements needs the package index.
        .allow_all_requests = true,
    };
    static constexpr std::string_view create[] = {"python", "/input/env_creation.py"};
    const container::Mount create_mounts[] = {{"env_creation.py", script_id}, {"requirements.txt", requirements_id}};
    add_container(elements, create_id, create, create_mounts, settings, python);

    static constexpr std::string_view report[] = {"cp", "/input/custom_environment/report.json", "/output/report.json"};
    const container::Mount report_mounts[] = {{"custom_environment", create_id}};
    settings.allow_all_requests = false;
    add_container(elements, texts.join(environment_id, env_report_suffix), report, report_mounts, settings, python);
}

void add_python_env_activation(std::string_view activation_id, elements::Writer& elements,
                               Specification static_content) {
    static const std::span<const std::uint8_t> activation_script = assets::static_content_config(activation_script_asset);
    memory::Texts texts;
    add_static_content(elements, texts.join(activation_id, "_env_activation_script"), activation_script, static_content);
}

PythonRun python_run(memory::Texts& texts, std::string_view environment_id, std::string_view activation_id,
                     std::string_view script) {
    return {texts.join(environment_id, "_env_create"), texts.join(activation_id, "_env_activation_script"),
            texts.join("/input/", script)};
}

std::vector<std::string> get_python_command(std::string_view environment_id, std::string_view activation_id,
                                            std::string_view script, std::vector<cc::MountPoint>& mount_points) {
    memory::Texts texts;
    const PythonRun run = python_run(texts, environment_id, activation_id, script);
    mount_points.reserve(mount_points.size() + 2);
    mount_points.push_back({std::string(PythonRun::environment_mount), std::string(run.environment)});
    mount_points.push_back({std::string(PythonRun::activation_mount), std::string(run.activation)});
    const auto words = run.command();
    return {words.begin(), words.end()};
}

}  // namespace zrc::python_env
