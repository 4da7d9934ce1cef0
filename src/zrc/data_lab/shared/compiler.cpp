#include "zrc/data_lab/shared/compiler.hpp"

#include <cstdint>
#include <span>
#include <utility>

#include "messages/static_content/static_content.hpp"
#include "text/concat.hpp"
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

void Compiler::allow_leaf(std::string_view leaf) {
    elements::append_permission(permissions, dr::permission::LEAF_CRUD, leaf);
    elements::append_permission(permissions, dr::permission::EXECUTE_COMPUTE, leaf);
}

void Compiler::allow_compute(std::initializer_list<std::string_view> nodes) {
    for (std::string_view node : nodes) {
        elements::append_permission(permissions, dr::permission::EXECUTE_COMPUTE, node);
        elements::append_permission(permissions, dr::permission::RETRIEVE_COMPUTE_RESULT, node);
    }
}

void Compiler::allow_room() {
    for (const std::uint32_t right : {dr::permission::UPDATE_DATA_ROOM_STATUS, dr::permission::RETRIEVE_DATA_ROOM,
                                      dr::permission::RETRIEVE_AUDIT_LOG}) {
        elements::append_permission(permissions, right);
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
