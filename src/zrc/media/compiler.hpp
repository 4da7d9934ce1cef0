#pragma once
// The compile state of a media room (media insights, lookalike media, Audience Builder, and the
// data labs' own builders) and the builders every version's compute graph is made of: static and container nodes, leaves, the attestation specifications and the
// authentication method, the debug companions of the containers, the role permission lists, and
// the room itself with one user permission per participant.
//
// A compile builds one Compiler, hands it to its version's graph, then finishes the room with
// `finish`. Elements are only appended, so the order of the calls is the order of the room's
// configuration.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "messages/container_worker/container_worker.hpp"
#include "messages/data_room/data_room.hpp"
#include "wire/message.hpp"
#include "zrc/elements/writer.hpp"
#include "zrc/format_types/format_types.hpp"
#include "zrc/media/records.hpp"
#include "zrc/media/room.hpp"
#include "zrc/media/table_configs.hpp"

namespace zrc::media {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace cc = kelvo_container_worker_api::proto::compute_container;

using Features = std::vector<std::string>;

// The roles of a room's participants, in the order of their permission lists and user
// permission elements. The last is the platform's model quality service (from v3 on), one fixed
// participant of every room that evaluates lookalike models.
enum class Role : std::uint8_t { advertiser, publisher, observer, agency, data_partner, service };
inline constexpr std::size_t ROLE_COUNT = 6;

// The address of the platform's model quality service participant.
inline constexpr std::string_view MODEL_QUALITY_SERVICE_EMAIL = "model-quality-service@zantrel.com";

// A set of roles: one bit per Role.
using Roles = std::uint8_t;
inline constexpr Roles ADVERTISER = 1 << 0;
inline constexpr Roles PUBLISHER = 1 << 1;
inline constexpr Roles OBSERVER = 1 << 2;
inline constexpr Roles AGENCY = 1 << 3;
inline constexpr Roles DATA_PARTNER = 1 << 4;
inline constexpr Roles SERVICE = 1 << 5;

// A permission for every role of a set.
struct Grant {
    dr::Permission permission;
    Roles roles;
};

// The permissions that name a node.
namespace P {
dr::Permission execute_compute(std::string_view node_id);
dr::Permission retrieve_compute_result(std::string_view node_id);
dr::Permission leaf_crud(std::string_view leaf_id);
}  // namespace P

// The permissions that the room kinds grant from their tables of grants; PERMISSION gives the
// permission of a kind, on NODE where the kind names a node.
enum class PermissionKind : std::uint8_t {
    retrieve_data_room,
    retrieve_published_datasets,
    update_status,
    audit_log,
    development,
    execute,
    retrieve,
    leaf_crud,
};
dr::Permission permission(PermissionKind kind, std::string_view node);

// The attestation specification held, as standard base64 of its length-delimited encoding, by an
// enclave specification of a media room or data lab record. Throws CompileError "Failed to decode
// attestation specification: " and the decoder's text, or the message's decoding error text.
kelvo_attestation_api::proto::attestation::AttestationSpecification decode_attestation(
    std::string_view attestation_proto_base64);

// One Python container node.
struct ContainerNode {
    std::string_view name;
    std::string_view script_path;  // "/input/run.py"
    std::vector<cc::MountPoint> mount_points;
    std::vector<std::string> dependencies;  // besides the mounted nodes
    std::optional<dr::RateLimitingConfig> rate_limiting;
    bool skip_resource_settings = false;  // no memory size and cache ratio: the worker's defaults
};

class Compiler {
public:
    // RECORD is a media insights or Audience Builder computation, or the part of a lookalike
    // record that every media room has.
    Compiler(const ComputeFields& record, const Features& features);

    const ComputeFields& record;
    const Features& features;
    std::string driver_attestation_id;  // "attestation_specification-" + the driver enclave's id
    std::string python_attestation_id;
    std::uint32_t driver_worker_protocol;
    std::uint32_t python_worker_protocol;
    // The room's configuration so far, written straight to its encoding: the gap for the room's
    // head (Room::gap_for), then the elements' fields. The builders that other room kinds share
    // (validation, Python environments) write here too, and look up what they added.
    elements::Writer elements;
    std::array<wire::Bytes, ROLE_COUNT> permissions;  // each role's list, encoded (append_permission)
    std::vector<std::string> container_nodes;  // every node of add_container_node, in order
    // The static node of the room's worker configuration, which the ingestion nodes mount under
    // its own id.
    std::string_view config_file = "lm_dav_config.json";

    bool has(std::string_view feature) const;

    // A node that holds CONTENT, served by the driver enclave.
    void add_static_node(std::string name, std::string_view content);
    // The same holding the embedded file ASSET, whose worker configuration is encoded once per
    // process: the package archive and the scripts are most of a room's bytes.
    void add_asset_node(std::string name, std::string_view asset);
    // A container run by the Python enclave; its name joins container_nodes.
    void add_container_node(ContainerNode node);
    // The same container running COMMAND in place of python3 on its script.
    void add_container_node(ContainerNode node, std::vector<std::string> command);
    // A container outside container_nodes (no debug companions) with a command of its own.
    void add_plain_container(std::string name, cc::StaticImage image, std::vector<std::string> dependencies,
                             std::optional<dr::RateLimitingConfig> rate_limiting = std::nullopt);
    // The script of the computation NAME: the static node NAME + "_script.py" holding the asset
    // SCRIPT_ASSET.
    void add_script(std::string_view name, std::string_view script_asset);
    // The container NAME, which runs its script (mounted as SCRIPT_MOUNT, "run.py" or "view.py")
    // over INPUTS.
    void add_script_container(std::string_view name, std::vector<cc::MountPoint> inputs, bool skip_resource_settings,
                              std::string_view script_mount = "run.py");
    // A computation of the package: its script, then its container.
    void add_computation(std::string_view name, std::string_view script_asset, std::vector<cc::MountPoint> inputs,
                         bool skip_resource_settings, std::string_view script_mount = "run.py");
    void add_leaf(std::string name, bool required, bool rate_limited);
    void add_parameter(std::string name);
    // The elements of the two enclaves' attestation specifications, the driver's first. Throws
    // CompileError when one does not decode; the Python one is then not looked at.
    void add_attestation_specifications();
    void add_authentication_method();

    // The ingestion of a leaf: its script node NAME + "_script" holding the asset SCRIPT_ASSET,
    // and the container NAME, which reads the leaf INPUT (through its validation nodes when
    // VALIDATED).
    void add_ingestion_node(std::string_view name, std::string_view script_asset, std::string_view input, bool validated,
                            bool skip_resource_settings = false);
    // "ingest_audiences_report": a copy of the audiences ingestion's report.
    void add_report_node();
    // For every node of container_nodes, a node with its container log and one with its timer
    // report, and their permissions for ROLES.
    void add_debug_companions(Roles roles);

    // Copies each permission to the lists of its roles, in order.
    void add_permissions(std::span<const Grant> grants);

    // The room: the elements, then one user permission per participant of each role, and the
    // model quality service's when it was granted anything; each role's participants share its
    // permission list. DATA_PARTNERS holds the role when
    // the room has it. Throws CompileError when the main advertiser or publisher is missing from
    // their list, when an address has two of the first four roles, or when the room has data
    // partners but the record lists none.
    Room finish(bool data_partners) &&;

private:
    // A compute node of the branch kind, named by its id.
    void add_branch(std::string_view name, std::span<const std::uint8_t> config, std::span<const std::string> dependencies,
                    dr::ComputeNodeOutputFormat output_format, std::uint32_t protocol,
                    std::string_view attestation_specification_id,
                    const std::optional<dr::RateLimitingConfig>& rate_limiting);
    void add_static_branch(std::string_view name, std::span<const std::uint8_t> config);
    // A container NAME that runs COMMAND over the node UPSTREAM, mounted as "upstream", and keeps
    // its log: the copies of a node's report, log and timer report.
    void add_upstream_copy(std::string_view name, std::span<const std::string_view> command,
                           const std::string& upstream);

    dr::DataRoom room_;  // the room's own fields
    std::size_t gap_;  // Room::gap_for(room_)
};

// The mount point of the package archive, and of the room's worker configuration.
cc::MountPoint archive_mount();
cc::MountPoint config_mount();
// A node mounted under its own id.
cc::MountPoint own_mount(std::string_view node);

}  // namespace zrc::media
