#pragma once
// Python virtual environments built inside a room: the nodes that data science rooms, validation
// builders, data labs and Audience Builder rooms use alike.
//
// An environment E is five compute nodes: a creation script and the requirements text (static
// content), a container that installs the requirements into a virtual environment and packs it
// (E_env_create), a container that publishes the installation report (E_env_report), and an
// activation script (A_env_activation_script, where A is usually E). A container runs a script in
// the environment through the command of get_python_command, which mounts the packed environment
// and the activation script.
//
// Ids are the caller's text with a fixed suffix, neither escaped nor checked, and the element
// writers are only appended to: none of these operations can fail.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "memory/texts.hpp"
#include "messages/container_worker/container_worker.hpp"
#include "messages/data_room/data_room.hpp"
#include "zrc/elements/writer.hpp"

namespace zrc::python_env {

// An enclave specification as a node refers to it: its id and its worker's protocol version.
struct Specification {
    std::string_view id;
    std::uint32_t worker_protocol = 0;
};

// The id of E's report node, whose zip output holds "report.json".
std::string get_env_report_id(std::string_view environment_id);

// Appends E_env_creation_script, E_env_requirements, E_env_create and E_env_report, in this order.
// The two containers run on PYTHON and get the memory size and the cache ratio when given.
void add_python_env_creation(
    std::string_view environment_id,
    elements::Writer& elements,
    std::string_view requirements,
    Specification static_content,
    Specification python,
    std::optional<std::uint64_t> minimum_container_memory_size = std::nullopt,
    std::optional<float> extra_chunk_cache_size_to_available_memory_ratio = std::nullopt);

// Appends A_env_activation_script.
void add_python_env_activation(
    std::string_view activation_id,
    elements::Writer& elements,
    Specification static_content);

// How a container runs SCRIPT (a path below "/input/") in environment E with A's activation script:
// the command, and the two nodes it mounts. For callers that write a container's configuration
// themselves; get_python_command gives the same as message parts. The texts are made in TEXTS and
// live as long as it does.
struct PythonRun {
    static constexpr std::string_view environment_mount = "custom_environment";
    static constexpr std::string_view activation_mount = "env_activation.sh";
    std::string_view environment;  // E_env_create, mounted at environment_mount
    std::string_view activation;   // A_env_activation_script, mounted at activation_mount
    std::string_view script;       // "/input/" + SCRIPT
    std::array<std::string_view, 3> command() const { return {"bash", "/input/env_activation.sh", script}; }
};
PythonRun python_run(memory::Texts& texts, std::string_view environment_id, std::string_view activation_id,
                     std::string_view script);

// Appends the mount points of E's packed environment and of A's activation script, and returns the
// command that runs SCRIPT (a path below "/input/") in the environment. The caller adds the two
// nodes to the container's dependencies.
std::vector<std::string> get_python_command(
    std::string_view environment_id,
    std::string_view activation_id,
    std::string_view script,
    std::vector<kelvo_container_worker_api::proto::compute_container::MountPoint>& mount_points);

// The two scripts, as the nodes carry them.
std::string_view env_creation_script();
std::string_view env_activation_script();

}  // namespace zrc::python_env
