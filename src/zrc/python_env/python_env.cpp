#include "zrc/python_env/python_env.hpp"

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

wire::Bytes static_content_config(std::string_view content) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    return encode_static_content_worker_configuration(std::span(bytes, content.size()));
}

void add_static_content(elements::Writer& elements, std::string_view id, std::span<const std::uint8_t> config,
                        Specification spec) {
    elements.add_branch({.id = id,
                         .name = id,
                         .config = config,
                         .dependencies = {},
                         .output_format = dr::ComputeNodeOutputFormat::Raw,
                         .protocol = spec.worker_protocol,
                         .attestation_specification_id = spec.id});
}

// A container that only reads the outputs it mounts, so its dependencies are its mount points' nodes.
void add_container(elements::Writer& elements, std::string_view id, std::span<const std::string_view> command,
                   std::span<const container::Mount> mounts, const container::ContainerSettings& settings,
                   Specification spec) {
    std::vector<std::string_view> dependencies;
    dependencies.reserve(mounts.size());
    for (const auto& mount : mounts) dependencies.push_back(mount.dependency);
    elements.add_branch({.id = id,
                         .name = id,
                         .config = container::encode_container_configuration(command, mounts, settings),
                         .dependencies = std::span<const std::string_view>(dependencies),
                         .output_format = dr::ComputeNodeOutputFormat::Zip,
                         .protocol = spec.worker_protocol,
                         .attestation_specification_id = spec.id});
}

}  // namespace

std::string get_env_report_id(std::string_view environment_id) { return concat(environment_id, "_env_report"); }

std::string add_python_env_creation(std::string_view environment_id, elements::Writer& elements,
                                    std::string_view requirements,
                                    Specification static_content, Specification python,
                                    std::optional<std::uint64_t> minimum_container_memory_size,
                                    std::optional<float> extra_chunk_cache_size_to_available_memory_ratio) {
    std::string script_id = concat(environment_id, "_env_creation_script");
    std::string requirements_id = concat(environment_id, "_env_requirements");
    std::string create_id = concat(environment_id, "_env_create");

    add_static_content(elements, script_id, assets::static_content_config(creation_script_asset), static_content);
    add_static_content(elements, requirements_id, static_content_config(requirements), static_content);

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
    add_container(elements, get_env_report_id(environment_id), report, report_mounts, settings, python);

    return script_id;
}

void add_python_env_activation(std::string_view activation_id, elements::Writer& elements,
                               Specification static_content) {
    add_static_content(elements, concat(activation_id, "_env_activation_script"),
                       assets::static_content_config(activation_script_asset), static_content);
}

PythonRun python_run(std::string_view environment_id, std::string_view activation_id, std::string_view script) {
    return {concat(environment_id, "_env_create"), concat(activation_id, "_env_activation_script"),
            concat("/input/", script)};
}

std::vector<std::string> get_python_command(std::string_view environment_id, std::string_view activation_id,
                                            std::string_view script, std::vector<cc::MountPoint>& mount_points) {
    PythonRun run = python_run(environment_id, activation_id, script);
    mount_points.reserve(mount_points.size() + 2);
    mount_points.push_back({std::string(PythonRun::environment_mount), std::move(run.environment)});
    mount_points.push_back({std::string(PythonRun::activation_mount), std::move(run.activation)});
    const auto words = run.command();
    return {words.begin(), words.end()};
}

}  // namespace zrc::python_env
