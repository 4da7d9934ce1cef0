#include "zrc/data_lab/shared/compiler.hpp"

#include <span>
#include <utility>

#include "messages/static_content/static_content.hpp"
#include "wire/message.hpp"

namespace zrc::data_lab::shared {

namespace {

constexpr std::string_view ATTESTATION_PREFIX = "attestation_specification-";
constexpr std::string_view PERMISSION_PREFIX = "permission_publisher_";

void append_node(std::vector<dr::ConfigurationElement>& elements, std::string name, dr::compute_node::Node node) {
    std::string id = name;
    elements.push_back({std::move(id), dr::ComputeNode{std::move(name), std::move(node), std::nullopt}});
}

}  // namespace

FeatureSet feature_set(const std::vector<std::string>& features) { return {features.begin(), features.end()}; }

Compiler::Compiler(const ComputeFields& c, FeatureSet f, const feature::Requirements& p)
    : driver_attestation_id(std::string(ATTESTATION_PREFIX) + c.driverEnclaveSpecification.id),
      python_attestation_id(std::string(ATTESTATION_PREFIX) + c.pythonEnclaveSpecification.id),
      compute(c),
      features(std::move(f)),
      provides(p),
      driver_worker_protocol(c.driverEnclaveSpecification.workerProtocol),
      python_worker_protocol(c.pythonEnclaveSpecification.workerProtocol) {}

bool Compiler::provides_dataset(std::string_view flag) const {
    const feature::RequirementFlag probe{std::string(flag), {feature::RequirementFlagValue(feature::Dataset{})}};
    return provides.contains_optional(probe) || provides.contains_required(probe);
}

void Compiler::add_permissions(std::initializer_list<dr::Permission> added) {
    permissions.insert(permissions.end(), added.begin(), added.end());
}

void Compiler::add_attestation_specifications() {
    elements.push_back(
        {driver_attestation_id, media_insights::shared::decode_attestation(compute.driverEnclaveSpecification.attestationProtoBase64)});
    elements.push_back(
        {python_attestation_id, media_insights::shared::decode_attestation(compute.pythonEnclaveSpecification.attestationProtoBase64)});
}

void Compiler::add_leaf(std::string name) { append_node(elements, std::move(name), dr::ComputeNodeLeaf{true}); }

void Compiler::add_static_node(std::string name, std::string_view content) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    append_node(elements, std::move(name),
                dr::ComputeNodeBranch{
                    .config = encode_static_content_worker_configuration(std::span(bytes, content.size())),
                    .dependencies = {},
                    .output_format = dr::ComputeNodeOutputFormat::Raw,
                    .protocol = dr::ComputeNodeProtocol{driver_worker_protocol},
                    .attestation_specification_id = driver_attestation_id,
                });
}

void Compiler::add_container_node(std::string name, std::string_view script_path, std::vector<cc::MountPoint> mounts,
                                  std::vector<std::string> dependencies) {
    cc::StaticImage image{
        .command = {"python3", std::string(script_path)},
        .mount_points = std::move(mounts),
        .output_path = "/output",
        .enable_logs_on_error = true,
        .enable_logs_on_success = true,
    };
    append_node(elements, std::move(name),
                dr::ComputeNodeBranch{
                    .config = wire::encode_length_delimited(cc::ContainerWorkerConfiguration{std::move(image)}),
                    .dependencies = std::move(dependencies),
                    .output_format = dr::ComputeNodeOutputFormat::Zip,
                    .protocol = dr::ComputeNodeProtocol{python_worker_protocol},
                    .attestation_specification_id = python_attestation_id,
                });
}

void Compiler::add_authentication_method() {
    dr::AuthenticationMethod method;
    method.zt_pki = dr::PkiPolicy{wire::to_bytes(compute.authenticationRootCertificatePem)};
    elements.push_back({std::string(node::AUTHENTICATION_METHOD), std::move(method)});
}

dr::DataRoom Compiler::finish() && {
    elements.push_back({std::string(PERMISSION_PREFIX) + compute.publisherEmail,
                        dr::UserPermission{compute.publisherEmail, std::move(permissions),
                                           std::string(node::AUTHENTICATION_METHOD)}});
    dr::DataRoom room;
    room.id = compute.id;
    room.name = compute.name;
    room.description = compute.name;
    room.governance_protocol = dr::GovernanceProtocol{dr::StaticDataRoomPolicy{}};
    room.initial_configuration = dr::DataRoomConfiguration{std::move(elements)};
    return room;
}

}  // namespace zrc::data_lab::shared
