#include "zrc/data_lab/v15/compiler.hpp"

#include <span>
#include <utility>

#include "codec/base64.hpp"
#include "messages/attestation/attestation.hpp"
#include "messages/container_worker/container_worker.hpp"
#include "messages/static_content/static_content.hpp"
#include "wire/message.hpp"
#include "zrc/assets.hpp"
#include "zrc/data_lab/TEMP_front.hpp"
#include "zrc/error/error.hpp"
#include "zrc/validation/builders.hpp"

namespace zrc::data_lab::v15 {

namespace at = kelvo_attestation_api::proto::attestation;
namespace cc = kelvo_container_worker_api::proto::compute_container;
namespace vc = validation_config::v0;
using error::CompileError;
using format_types::v0::FormatType;
using v0::P::execute_compute;
using v0::P::retrieve_compute_result;

namespace {

constexpr std::string_view ATTESTATION_PREFIX = "attestation_specification-";
constexpr std::string_view AUTHENTICATION_METHOD_ID = "authentication_method";
constexpr std::string_view ENVIRONMENT_ID = "__data_lab_python_env";
constexpr std::string_view ARCHIVE_NODE = "zt_media_dav";
constexpr std::string_view API_ARCHIVE_NODE = "zt_media_dav_api";
constexpr std::string_view SCRIPT_NODE = "publisher_data_statistics_script";
constexpr std::string_view CONFIG_NODE = "data_lab_config";
constexpr std::string_view STATISTICS_NODE = "publisher_data_statistics";
constexpr std::string_view SCRIPT_NAME = "publisher_data_statistics.py";

std::string concat(std::string_view a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a).append(b);
    return s;
}

void append_node(Elements& elements, std::string name, dr::compute_node::Node node) {
    std::string id = name;
    elements.push_back({std::move(id), dr::ComputeNode{std::move(name), std::move(node), std::nullopt}});
}

cc::MountPoint mount(std::string_view name, std::string_view node) { return {std::string(name), std::string(node)}; }

// A dataset of the lab: its name is its leaf, the prefix of its validation nodes and its mount.
struct Dataset {
    std::string_view name;
    bool drop_invalid_rows;
    validation_config::ValidationConfig config;
};

}  // namespace

validation_config::ValidationConfig embeddings_validation_config(std::uint64_t num_embeddings) {
    compiler::check_num_embeddings(num_embeddings);
    vc::ValidationConfigV0 config{
        .columns = {{"user_id", FormatType::STRING, false, {}, {}}, {"scope", FormatType::STRING, false, {}, {}}},
        .table = vc::TableValidationV0{.uniqueness = vc::UniquenessValidationRule{{vc::ColumnTuple{{0, 1}}}}},
    };
    config.columns.reserve(2 + num_embeddings);
    for (std::uint64_t i = 0; i < num_embeddings; ++i) {
        config.columns.push_back({concat("e", std::to_string(i)), FormatType::FLOAT, true, {}, {}});
    }
    return config;
}

DatLabComputeCompilerV15::DatLabComputeCompilerV15(const Graph& graph, const v7::ComputeFields& c, Features f,
                                                   const feature::Requirements& p)
    : driver_attestation_id(concat(ATTESTATION_PREFIX, c.driverEnclaveSpecification.id)),
      python_attestation_id(concat(ATTESTATION_PREFIX, c.pythonEnclaveSpecification.id)),
      compute(c),
      features(std::move(f)),
      provides(p),
      driver_worker_protocol(c.driverEnclaveSpecification.workerProtocol),
      python_worker_protocol(c.pythonEnclaveSpecification.workerProtocol),
      graph_(graph) {}

Workers DatLabComputeCompilerV15::workers() const {
    return {{driver_attestation_id, driver_worker_protocol}, {python_attestation_id, python_worker_protocol}};
}

void DatLabComputeCompilerV15::add_static_node(std::string name, std::string_view content) {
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

void DatLabComputeCompilerV15::add_permissions(std::vector<dr::Permission> added) {
    for (dr::Permission& p : added) permissions.push_back(std::move(p));
}

// A flag counts when the lab provides it as a dataset, optionally or as required.
bool DatLabComputeCompilerV15::provided(std::string_view flag) const {
    feature::RequirementFlag wanted{std::string(flag), {feature::RequirementFlagValue{feature::Dataset{}}}};
    return provides.contains_optional(wanted) || provides.contains_required(wanted);
}

void DatLabComputeCompilerV15::add_attestation_specification(std::string id,
                                                             const v7::EnclaveSpecification& specification) {
    wire::Bytes bytes;
    try {
        bytes = codec::base64_decode(specification.attestationProtoBase64);
    } catch (const codec::Base64Error& e) {
        throw CompileError("Failed to decode attestation specification: " + e.text());
    }
    try {
        elements.push_back({std::move(id), wire::decode_length_delimited<at::AttestationSpecification>(bytes)});
    } catch (const wire::DecodeError& e) {
        throw CompileError(e.text());  // "failed to decode Protobuf message: ..."
    }
}

void DatLabComputeCompilerV15::add_common_nodes() {
    const bool force_spark = features.contains("FORCE_SPARK_VALIDATION");
    const bool drop_invalid_rows = features.contains("DROP_INVALID_ROWS");
    add_attestation_specification(driver_attestation_id, compute.driverEnclaveSpecification);
    add_attestation_specification(python_attestation_id, compute.pythonEnclaveSpecification);

    const bool segments = provided("SEGMENTS_DATA");
    const bool demographics = provided("DEMOGRAPHICS_DATA");
    const bool embeddings = provided("EMBEDDINGS_DATA");
    std::vector<Dataset> datasets;
    datasets.push_back({"matching", drop_invalid_rows,
                        v1::matching_validation_config(compute.matchingIdFormat, compute.matchingIdHashingAlgorithm)});
    if (segments) datasets.push_back({"segments", drop_invalid_rows, v6::segments_validation_config()});
    if (demographics) datasets.push_back({"demographics", drop_invalid_rows, v6::demographics_validation_config()});
    // Embeddings are validated as uploaded: a row with a missing value is not dropped.
    if (embeddings) datasets.push_back({"embeddings", false, graph_.embeddings_config(compute.numEmbeddings)});

    std::vector<std::string> validated;
    const Workers w = workers();
    for (const Dataset& d : datasets) {
        append_node(elements, std::string(d.name), dr::ComputeNodeLeaf{true});
        graph_.validate(elements, d.name, d.config, w, force_spark, d.drop_invalid_rows);
        validated.emplace_back(d.name);
        const std::string report = graph_.validation_env_report_id(d.name);
        const std::string check = concat(d.name, "_validation_check");
        const std::string validation_report = concat(d.name, "_validation_report");
        const std::string log = concat(d.name, "_validation_log");
        add_permissions({
            {dr::LeafCrudPermission{std::string(d.name)}},
            execute_compute(d.name),
            execute_compute(report),
            retrieve_compute_result(report),
            execute_compute(check),
            retrieve_compute_result(check),
            execute_compute(validation_report),
            retrieve_compute_result(validation_report),
            execute_compute(log),
            retrieve_compute_result(log),
        });
    }

    add_static_node(std::string(SCRIPT_NODE), assets::get(graph_.script));
    auto path = [](std::string_view dataset) {
        return v6::DataLabDatasetConfigV0{concat(concat("/input/", dataset), "/dataset.parquet")};
    };
    v6::DataLabConfigV1 config{.dataset_users = path("matching")};
    if (segments) config.dataset_segments = path("segments");
    if (demographics) config.dataset_demographics = path("demographics");
    if (embeddings) config.dataset_embeddings = path("embeddings");
    add_static_node(std::string(CONFIG_NODE), config.to_json());

    add_statistics_node(validated);
    add_permissions({execute_compute(STATISTICS_NODE), retrieve_compute_result(STATISTICS_NODE)});
    if (!graph_.environment_requirements.empty()) {
        const std::string report = python_env::get_env_report_id(ENVIRONMENT_ID);
        add_permissions({execute_compute(report), retrieve_compute_result(report)});
    }
    add_permissions({{dr::UpdateDataRoomStatusPermission{}}, {dr::RetrieveDataRoomPermission{}},
                     {dr::RetrieveAuditLogPermission{}}});

    dr::AuthenticationMethod method;
    method.zt_pki = dr::PkiPolicy{wire::to_bytes(compute.authenticationRootCertificatePem)};
    elements.push_back({std::string(AUTHENTICATION_METHOD_ID), std::move(method)});
}

void DatLabComputeCompilerV15::add_statistics_node(const std::vector<std::string>& datasets) {
    std::vector<cc::MountPoint> mounts{mount(SCRIPT_NAME, SCRIPT_NODE), mount("datalab_config.json", CONFIG_NODE),
                                       mount("zt_media_dav.tar.gz", ARCHIVE_NODE)};
    if (!graph_.api_archive.empty()) mounts.push_back(mount("zt_media_dav_api.tar.gz", API_ARCHIVE_NODE));
    for (const std::string& d : datasets) mounts.push_back(mount(d, concat(d, "_validation")));

    std::vector<std::string> command;
    std::vector<std::string> dependencies;
    if (!graph_.environment_requirements.empty()) {
        command = python_env::get_python_command(ENVIRONMENT_ID, ENVIRONMENT_ID, SCRIPT_NAME, mounts);
        for (const cc::MountPoint& m : mounts) dependencies.push_back(m.dependency);
    } else {
        // Without an environment the node waits for every dataset's validation check as well,
        // so that it never reads a table whose validation failed.
        command = {"python3", concat("/input/", SCRIPT_NAME)};
        dependencies = {std::string(CONFIG_NODE), std::string(SCRIPT_NODE), std::string(ARCHIVE_NODE)};
        for (const std::string& d : datasets) dependencies.push_back(concat(d, "_validation"));
        for (const std::string& d : datasets) dependencies.push_back(concat(d, "_validation_check"));
    }
    cc::StaticImage image{
        .command = std::move(command),
        .mount_points = std::move(mounts),
        .output_path = "/output",
        .enable_logs_on_error = true,
        .enable_logs_on_success = true,
    };
    append_node(elements, std::string(STATISTICS_NODE),
                dr::ComputeNodeBranch{
                    .config = wire::encode_length_delimited(cc::ContainerWorkerConfiguration{std::move(image)}),
                    .dependencies = std::move(dependencies),
                    .output_format = dr::ComputeNodeOutputFormat::Zip,
                    .protocol = dr::ComputeNodeProtocol{python_worker_protocol},
                    .attestation_specification_id = python_attestation_id,
                });
}

std::string shared_validation_env_report_id(std::string_view) { return validation::common::get_validation_env_report_id(); }

dr::DataRoom DatLabComputeCompilerV15::finish() && {
    dr::UserPermission publisher{compute.publisherEmail, {}, std::string(AUTHENTICATION_METHOD_ID)};
    publisher.permissions = std::move(permissions);
    elements.push_back({concat("permission_publisher_", compute.publisherEmail), std::move(publisher)});
    return {
        .id = compute.id,
        .name = compute.name,
        .description = compute.name,
        .governance_protocol = dr::GovernanceProtocol{dr::StaticDataRoomPolicy{}},
        .initial_configuration = dr::DataRoomConfiguration{std::move(elements)},
    };
}

dr::DataRoom compile(const Graph& graph, const v7::ComputeFields& compute, Features features,
                     const feature::Requirements& provides) {
    DatLabComputeCompilerV15 c(graph, compute, std::move(features), provides);
    const Workers w = c.workers();
    if (!graph.environment_requirements.empty()) {
        python_env::add_python_env_creation(ENVIRONMENT_ID, c.elements, graph.environment_requirements, w.driver,
                                            w.python);
        python_env::add_python_env_activation(ENVIRONMENT_ID, c.elements, w.driver);
    }
    c.add_static_node(std::string(ARCHIVE_NODE), assets::get(graph.archive));
    if (!graph.api_archive.empty()) c.add_static_node(std::string(API_ARCHIVE_NODE), assets::get(graph.api_archive));
    c.add_common_nodes();
    return std::move(c).finish();
}

}  // namespace zrc::data_lab::v15
