#include "zrc/media/compiler.hpp"

#include <algorithm>
#include <span>
#include <unordered_set>
#include <utility>

#include "codec/base64.hpp"
#include "messages/static_content/static_content.hpp"
#include "text/concat.hpp"
#include "text/quote.hpp"
#include "wire/message.hpp"
#include "wire/varint.hpp"
#include "zrc/assets.hpp"
#include "zrc/container/container.hpp"
#include "zrc/elements/writer.hpp"
#include "zrc/error/error.hpp"
#include "zrc/media/features.hpp"
#include "zrc/validation/builders.hpp"

namespace zrc::media {

namespace at = kelvo_attestation_api::proto::attestation;
using error::CompileError;

namespace P {
dr::Permission execute_compute(std::string_view node_id) {
    return {dr::ExecuteComputePermission{std::string(node_id)}};
}
dr::Permission retrieve_compute_result(std::string_view node_id) {
    return {dr::RetrieveComputeResultPermission{std::string(node_id)}};
}
dr::Permission leaf_crud(std::string_view leaf_id) { return {dr::LeafCrudPermission{std::string(leaf_id)}}; }
}  // namespace P

dr::Permission permission(PermissionKind kind, std::string_view node) {
    switch (kind) {
        case PermissionKind::retrieve_data_room: return {dr::RetrieveDataRoomPermission{}};
        case PermissionKind::retrieve_published_datasets: return {dr::RetrievePublishedDatasetsPermission{}};
        case PermissionKind::update_status: return {dr::UpdateDataRoomStatusPermission{}};
        case PermissionKind::audit_log: return {dr::RetrieveAuditLogPermission{}};
        case PermissionKind::development: return {dr::ExecuteDevelopmentComputePermission{}};
        case PermissionKind::execute: return P::execute_compute(node);
        case PermissionKind::retrieve: return P::retrieve_compute_result(node);
        case PermissionKind::leaf_crud: return P::leaf_crud(node);
    }
    return {};
}

namespace {

constexpr std::string_view ATTESTATION_PREFIX = "attestation_specification-";
constexpr std::string_view AUTHENTICATION_METHOD_ID = "authentication_method";
// Containers that may use less are not limited: the worker's defaults are lower.
constexpr std::uint64_t MINIMUM_CONTAINER_MEMORY = 2147483648;
constexpr float EXTRA_CHUNK_CACHE_RATIO = 1.0F;

using text::concat;

wire::Bytes static_content_config(std::string_view content) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    return encode_static_content_worker_configuration(std::span(bytes, content.size()));
}

wire::Bytes container_config(cc::StaticImage image) {
    return wire::encode_length_delimited(cc::ContainerWorkerConfiguration{std::move(image)});
}

void add_node(elements::Writer& elements, std::string name, dr::compute_node::Node node,
              std::optional<dr::RateLimitingConfig> rate_limiting = std::nullopt) {
    std::string id = name;
    elements.add({std::move(id), dr::ComputeNode{std::move(name), std::move(node), std::move(rate_limiting)}});
}

// ["a", "b"]: the addresses quoted and escaped, as the role errors show a list.
std::string debug_list(const Emails& emails) {
    std::string out = "[";
    for (std::size_t i = 0; i < emails.size(); ++i) {
        if (i) out.append(", ");
        text::append_debug_quoted(out, emails[i]);
    }
    out.push_back(']');
    return out;
}

using EmailSet = std::unordered_set<std::string_view>;

EmailSet set_of(const Emails& emails) { return {emails.begin(), emails.end()}; }

void require_main(const std::string& main, const Emails& list, std::string_view role) {
    if (std::ranges::find(list, main) != list.end()) return;
    throw CompileError("User " + main + " is set as the main " + std::string(role) +
                       ", however is not listed in the " + std::string(role) + " list " + debug_list(list));
}

}  // namespace

at::AttestationSpecification decode_attestation(std::string_view attestation_proto_base64) {
    wire::Bytes bytes;
    try {
        bytes = codec::base64_decode(attestation_proto_base64);
    } catch (const codec::Base64Error& e) {
        throw CompileError("Failed to decode attestation specification: " + e.text());
    }
    try {
        return wire::decode_length_delimited<at::AttestationSpecification>(bytes);
    } catch (const wire::DecodeError& e) {
        throw error::CompileError(e.text());  // "failed to decode Protobuf message: ..."
    }
}

cc::MountPoint archive_mount() { return {"zt_media_dav.tar.gz", "zt_media_dav"}; }
cc::MountPoint config_mount() { return {"lm_dav_config.json", "lm_dav_config.json"}; }
cc::MountPoint own_mount(std::string_view node) { return {std::string(node), std::string(node)}; }

Compiler::Compiler(const ComputeFields& r, const Features& f)
    : record(r),
      features(f),
      driver_attestation_id(concat(ATTESTATION_PREFIX, r.driverEnclaveSpecification.id)),
      python_attestation_id(concat(ATTESTATION_PREFIX, r.pythonEnclaveSpecification.id)),
      driver_worker_protocol(r.driverEnclaveSpecification.workerProtocol),
      python_worker_protocol(r.pythonEnclaveSpecification.workerProtocol),
      room_{
          .id = r.id,
          .name = r.name,
          .description = r.name,
          .governance_protocol = dr::GovernanceProtocol{dr::AffectedDataOwnersApprovePolicy{}},
      },
      gap_(Room::gap_for(room_)) {
    elements = elements::Writer(gap_, Room::last_encoded_size());
}

bool Compiler::has(std::string_view feature) const { return std::ranges::find(features, feature) != features.end(); }

void Compiler::add_branch(std::string_view name, std::span<const std::uint8_t> config,
                          std::span<const std::string> dependencies, dr::ComputeNodeOutputFormat output_format,
                          std::uint32_t protocol, std::string_view attestation_specification_id,
                          const std::optional<dr::RateLimitingConfig>& rate_limiting) {
    elements.add_branch({.id = name,
                         .name = name,
                         .config = config,
                         .dependencies = dependencies,
                         .output_format = output_format,
                         .protocol = protocol,
                         .attestation_specification_id = attestation_specification_id,
                         .rate_limiting = rate_limiting ? &*rate_limiting : nullptr});
}

void Compiler::add_static_node(std::string name, std::string_view content) {
    add_static_branch(name, static_content_config(content));
}

void Compiler::add_asset_node(std::string name, std::string_view asset) {
    add_static_branch(name, assets::static_content_config(asset));
}

void Compiler::add_static_branch(std::string_view name, std::span<const std::uint8_t> config) {
    add_branch(name, config, {}, dr::ComputeNodeOutputFormat::Raw, driver_worker_protocol, driver_attestation_id,
               std::nullopt);
}

void Compiler::add_plain_container(std::string name, cc::StaticImage image, std::vector<std::string> dependencies,
                                   std::optional<dr::RateLimitingConfig> rate_limiting) {
    add_branch(name, container_config(std::move(image)), dependencies, dr::ComputeNodeOutputFormat::Zip,
               python_worker_protocol, python_attestation_id, rate_limiting);
}

void Compiler::add_container_node(ContainerNode node) {
    std::vector<std::string> command{"python3", std::string(node.script_path)};
    add_container_node(std::move(node), std::move(command));
}

void Compiler::add_container_node(ContainerNode node, std::vector<std::string> command) {
    container_nodes.emplace_back(node.name);
    std::vector<std::string> dependencies;
    dependencies.reserve(node.mount_points.size() + node.dependencies.size());
    for (const cc::MountPoint& mount : node.mount_points) dependencies.push_back(mount.dependency);
    for (std::string& d : node.dependencies) dependencies.push_back(std::move(d));
    const bool debug = has(feature_name::DEBUG_MODE);
    container::ContainerSettings settings{.logs_on_error = debug, .logs_on_success = debug};
    if (!node.skip_resource_settings) {
        settings.minimum_memory_size = MINIMUM_CONTAINER_MEMORY;
        settings.extra_chunk_cache_size_to_available_memory_ratio = EXTRA_CHUNK_CACHE_RATIO;
    }
    const std::vector<std::string_view> words(command.begin(), command.end());
    std::vector<container::Mount> mounts;
    mounts.reserve(node.mount_points.size());
    for (const cc::MountPoint& m : node.mount_points) mounts.push_back({m.path, m.dependency});
    add_branch(node.name, container::encode_container_configuration(words, mounts, settings), dependencies,
               dr::ComputeNodeOutputFormat::Zip, python_worker_protocol, python_attestation_id, node.rate_limiting);
}

void Compiler::add_script(std::string_view name, std::string_view script_asset) {
    add_asset_node(concat(name, "_script.py"), script_asset);
}

void Compiler::add_script_container(std::string_view name, std::vector<cc::MountPoint> inputs,
                                    bool skip_resource_settings, std::string_view script_mount) {
    std::vector<cc::MountPoint> mounts;
    mounts.reserve(inputs.size() + 1);
    mounts.push_back({std::string(script_mount), concat(name, "_script.py")});
    for (cc::MountPoint& m : inputs) mounts.push_back(std::move(m));
    add_container_node({
        .name = name,
        .script_path = script_mount == "run.py" ? "/input/run.py" : "/input/view.py",
        .mount_points = std::move(mounts),
        .skip_resource_settings = skip_resource_settings,
    });
}

void Compiler::add_computation(std::string_view name, std::string_view script_asset, std::vector<cc::MountPoint> inputs,
                               bool skip_resource_settings, std::string_view script_mount) {
    add_script(name, script_asset);
    add_script_container(name, std::move(inputs), skip_resource_settings, script_mount);
}

void Compiler::add_leaf(std::string name, bool required, bool rate_limited) {
    std::optional<dr::RateLimitingConfig> limit;
    if (rate_limited && has(feature_name::RATE_LIMITING)) {
        limit = dr::RateLimitingConfig{dr::WindowRateLimitingConfig{record.rateLimitPublishDataWindowSeconds,
                                                                    record.rateLimitPublishDataNumPerWindow}};
    }
    if (limit) {
        add_node(elements, std::move(name), dr::ComputeNodeLeaf{required}, std::move(limit));
    } else {
        elements.add_leaf(name, name, required);
    }
}

void Compiler::add_parameter(std::string name) { add_node(elements, std::move(name), dr::ComputeNodeParameter{true}); }

void Compiler::add_attestation_specifications() {
    elements.add({driver_attestation_id, decode_attestation(record.driverEnclaveSpecification.attestationProtoBase64)});
    elements.add({python_attestation_id, decode_attestation(record.pythonEnclaveSpecification.attestationProtoBase64)});
}

void Compiler::add_authentication_method() {
    dr::AuthenticationMethod method;
    method.zt_pki = dr::PkiPolicy{wire::to_bytes(record.authenticationRootCertificatePem)};
    elements.add({std::string(AUTHENTICATION_METHOD_ID), std::move(method)});
}

void Compiler::add_ingestion_node(std::string_view name, std::string_view script_asset, std::string_view input,
                                  bool validated, bool skip_resource_settings) {
    const std::string script_node = concat(name, "_script");
    add_asset_node(script_node, script_asset);
    ContainerNode node{
        .name = name,
        .script_path = "/input/ingest.py",
        .mount_points = {{"ingest.py", script_node},
                         {std::string(input), validated ? concat(input, "_validation") : std::string(input)},
                         archive_mount(),
                         own_mount(config_file)},
        .skip_resource_settings = skip_resource_settings,
    };
    if (validated) node.dependencies.push_back(concat(input, "_validation_check"));
    add_container_node(std::move(node));
}

void Compiler::add_upstream_copy(std::string_view name, std::span<const std::string_view> command,
                                 const std::string& upstream) {
    const container::Mount mounts[] = {{"upstream", upstream}};
    add_branch(name, container::encode_container_configuration(command, mounts, {.logs_on_success = true}),
               std::span(&upstream, 1), dr::ComputeNodeOutputFormat::Zip, python_worker_protocol,
               python_attestation_id, std::nullopt);
}

void Compiler::add_report_node() {
    static constexpr std::string_view command[] = {"cp", "/input/upstream/report.json", "/output/report.json"};
    add_upstream_copy("ingest_audiences_report", command, "ingest_audiences");
}

void Compiler::add_debug_companions(Roles roles) {
    // Missing files are no failure: a container that wrote no timer report has nothing to copy.
    static constexpr std::pair<std::string_view, std::array<std::string_view, 3>> companions[] = {
        {"_log", {"sh", "-c", "cp /input/upstream/container.log /output/ 2> /dev/null || :"}},
        {"_timer_report", {"sh", "-c", "cp /input/upstream/timer_report.csv /output/ 2> /dev/null || :"}},
    };
    std::vector<Grant> grants;
    grants.reserve(container_nodes.size() * 4);
    for (const std::string& upstream : container_nodes) {
        for (const auto& [suffix, command] : companions) {
            const std::string name = concat(upstream, suffix);
            add_upstream_copy(name, command, upstream);
            grants.push_back({P::execute_compute(name), roles});
            grants.push_back({P::retrieve_compute_result(name), roles});
        }
    }
    add_permissions(grants);
}

void Compiler::add_permissions(std::span<const Grant> grants) {
    wire::Bytes encoded;
    for (const Grant& grant : grants) {
        encoded.clear();
        append_permission(encoded, grant.permission);
        for (std::size_t role = 0; role < ROLE_COUNT; ++role) {
            if (grant.roles & (1U << role)) permissions[role].insert(permissions[role].end(), encoded.begin(), encoded.end());
        }
    }
}

Room Compiler::finish(bool data_partners) && {
    const ComputeFields& r = record;
    require_main(r.mainAdvertiserEmail, r.advertiserEmails, "advertiser");
    require_main(r.mainPublisherEmail, r.publisherEmails, "publisher");
    const Emails* lists[] = {&r.advertiserEmails, &r.publisherEmails, &r.observerEmails, &r.agencyEmails};
    const EmailSet sets[] = {set_of(r.advertiserEmails), set_of(r.publisherEmails), set_of(r.observerEmails),
                             set_of(r.agencyEmails)};
    for (std::size_t a = 0; a < std::size(sets); ++a) {
        for (std::size_t b = a + 1; b < std::size(sets); ++b) {
            // The addresses of the smaller set, in list order, looked up in the larger one: the
            // first shared one is named (any one would be right; this one does not depend on hashing).
            const bool a_smaller = sets[a].size() <= sets[b].size();
            const Emails& small = *lists[a_smaller ? a : b];
            const EmailSet& large = sets[a_smaller ? b : a];
            for (const std::string& email : small) {
                if (large.contains(email)) throw CompileError("User " + email + " cannot have multiple roles");
            }
        }
    }
    const std::optional<Emails>* partners = data_partners ? &r.dataPartnerEmails : nullptr;
    if (data_partners && !(partners && *partners)) throw CompileError("Data partner emails not provided");

    struct Members {
        const Emails* emails;
        std::string_view prefix;
    };
    const Members roles[] = {
        {&r.advertiserEmails, "permission_advertiser_"},
        {&r.publisherEmails, "permission_publisher_"},
        {&r.observerEmails, "permission_observer_"},
        {&r.agencyEmails, "permission_agency_"},
        {partners ? &**partners : nullptr, "permission_data_partner_"},
    };
    std::vector<Participants> participants;
    participants.reserve(std::size(roles) + 1);
    for (std::size_t role = 0; role < std::size(roles); ++role) {
        if (roles[role].emails) participants.push_back({roles[role].prefix, *roles[role].emails, std::move(permissions[role])});
    }
    auto& service = permissions[static_cast<std::size_t>(Role::service)];
    if (!service.empty()) {
        participants.push_back({"permission_zantrel_", {std::string(MODEL_QUALITY_SERVICE_EMAIL)}, std::move(service)});
    }
    return Room(std::move(room_), std::move(elements).take(), gap_, std::move(participants), AUTHENTICATION_METHOD_ID);
}

}  // namespace zrc::media
