#include "zrc/data_lab/shared/compiler.hpp"

#include <cstring>
#include <span>
#include <utility>

#include "messages/static_content/static_content.hpp"
#include "text/concat.hpp"
#include "wire/varint.hpp"
#include "zrc/assets.hpp"

namespace zrc::data_lab::shared {

namespace {

constexpr std::string_view ATTESTATION_PREFIX = "attestation_specification-";
constexpr std::string_view PERMISSION_PREFIX = "permission_publisher_";
// Room for a lab's whole permission list (some fifty permissions naming a node each, about
// 2 KiB), so that it does not grow by doubling.
constexpr std::size_t PERMISSIONS_CAPACITY = 4096;

using text::concat;

}  // namespace

FeatureSet feature_set(const std::vector<std::string>& features) { return {features.begin(), features.end()}; }

Compiler::Compiler(const ComputeFields& c, FeatureSet f, const feature::Requirements& p)
    : driver_attestation_id(concat(ATTESTATION_PREFIX, c.driverEnclaveSpecification.id)),
      python_attestation_id(concat(ATTESTATION_PREFIX, c.pythonEnclaveSpecification.id)),
      compute(c),
      features(std::move(f)),
      provides(p),
      driver_worker_protocol(c.driverEnclaveSpecification.workerProtocol),
      python_worker_protocol(c.pythonEnclaveSpecification.workerProtocol),
      room_{
          .id = c.id,
          .name = c.name,
          .description = c.name,
          .governance_protocol = dr::GovernanceProtocol{dr::StaticDataRoomPolicy{}},
      },
      gap_(Room::gap_for(room_)) {
    elements = elements::Writer(gap_, Room::last_encoded_size());
    permissions.reserve(PERMISSIONS_CAPACITY);
}

bool Compiler::provides_dataset(std::string_view flag) const {
    const feature::RequirementFlag probe{std::string(flag), {feature::RequirementFlagValue(feature::Dataset{})}};
    return provides.contains_optional(probe) || provides.contains_required(probe);
}

void append_node_permission(wire::Bytes& out, NodePermission kind, std::string_view node) {
    constexpr std::uint32_t USER_PERMISSION_PERMISSIONS = 2;
    constexpr std::uint32_t NODE_ID = 1;  // compute_node_id or leaf_node_id
    // Every field number here is below 16: a key is one byte.
    const auto key = [](std::uint32_t number) { return static_cast<std::uint8_t>(number << 3 | 2); };
    const std::size_t inner = wire::implicit_field_size(node.size());  // an empty id is not written
    const std::size_t start = out.size();
    out.resize(start + wire::field_size(wire::field_size(inner)));
    std::uint8_t* at = out.data() + start;
    *at++ = key(USER_PERMISSION_PERMISSIONS);
    at = wire::write_varint(at, wire::field_size(inner));
    *at++ = key(static_cast<std::uint32_t>(kind));
    at = wire::write_varint(at, inner);
    if (node.empty()) return;
    *at++ = key(NODE_ID);
    at = wire::write_varint(at, node.size());
    std::memcpy(at, node.data(), node.size());
}

void Compiler::allow_leaf(std::string_view leaf) {
    append_node_permission(permissions, NodePermission::leaf_crud, leaf);
    append_node_permission(permissions, NodePermission::execute_compute, leaf);
}

void Compiler::allow_compute(std::initializer_list<std::string_view> nodes) {
    for (std::string_view node : nodes) {
        append_node_permission(permissions, NodePermission::execute_compute, node);
        append_node_permission(permissions, NodePermission::retrieve_compute_result, node);
    }
}

void Compiler::allow_room() {
    for (const dr::Permission& p : {dr::Permission{dr::UpdateDataRoomStatusPermission{}},
                                    dr::Permission{dr::RetrieveDataRoomPermission{}},
                                    dr::Permission{dr::RetrieveAuditLogPermission{}}}) {
        media::append_permission(permissions, p);
    }
}

void Compiler::add_attestation_specifications() {
    elements.add(
        {driver_attestation_id, media::decode_attestation(compute.driverEnclaveSpecification.attestationProtoBase64)});
    elements.add(
        {python_attestation_id, media::decode_attestation(compute.pythonEnclaveSpecification.attestationProtoBase64)});
}

void Compiler::add_leaf(std::string_view name) { elements.add_leaf(name, name, true); }

void Compiler::add_static_branch(std::string_view name, std::span<const std::uint8_t> config) {
    elements.add_branch({.id = name,
                         .name = name,
                         .config = config,
                         .dependencies = {},
                         .output_format = dr::ComputeNodeOutputFormat::Raw,
                         .protocol = driver_worker_protocol,
                         .attestation_specification_id = driver_attestation_id});
}

void Compiler::add_static_node(std::string_view name, std::string_view content) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    add_static_branch(name, encode_static_content_worker_configuration(std::span(bytes, content.size())));
}

void Compiler::add_asset_node(std::string_view name, std::string_view asset) {
    add_static_branch(name, assets::static_content_config(asset));
}

void Compiler::add_container(std::string_view name, cc::StaticImage image, std::span<const std::string> dependencies) {
    const wire::Bytes config = wire::encode_length_delimited(cc::ContainerWorkerConfiguration{std::move(image)});
    elements.add_branch({.id = name,
                         .name = name,
                         .config = config,
                         .dependencies = dependencies,
                         .output_format = dr::ComputeNodeOutputFormat::Zip,
                         .protocol = python_worker_protocol,
                         .attestation_specification_id = python_attestation_id});
}

void Compiler::add_container_node(std::string_view name, std::string_view script_path,
                                  std::vector<cc::MountPoint> mounts, std::span<const std::string> dependencies) {
    add_container(name,
                  cc::StaticImage{
                      .command = {"python3", std::string(script_path)},
                      .mount_points = std::move(mounts),
                      .output_path = "/output",
                      .enable_logs_on_error = true,
                      .enable_logs_on_success = true,
                  },
                  dependencies);
}

void Compiler::add_authentication_method() {
    dr::AuthenticationMethod method;
    method.zt_pki = dr::PkiPolicy{wire::to_bytes(compute.authenticationRootCertificatePem)};
    elements.add({std::string(node::AUTHENTICATION_METHOD), std::move(method)});
}

Room Compiler::finish() && {
    std::vector<media::Participants> publisher;
    publisher.push_back({PERMISSION_PREFIX, {compute.publisherEmail}, std::move(permissions)});
    return Room(std::move(room_), std::move(elements).take(), gap_, std::move(publisher), node::AUTHENTICATION_METHOD);
}

}  // namespace zrc::data_lab::shared
