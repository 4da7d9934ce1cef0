// The V9 connector kinds: imports from and exports to cloud storage outside the room.
#include <optional>
#include <utility>

#include "messages/azure_blob_storage/azure_blob_storage.hpp"
#include "messages/data_source_s3/data_source_s3.hpp"
#include "zrc/data_science/shared/s3_sink_node.hpp"
#include "text/quote.hpp"
#include "zrc/data_science/shared/snowflake.hpp"
#include "zrc/data_science/v9_shape/shared/node_compiler_kinds.hpp"
#include "zrc/error/error.hpp"

namespace zrc::data_science::v9_shape::shared::kinds {

namespace source = kelvo_data_source_s3_worker_api::proto::data_source_s3;
namespace azure = kelvo_azure_blob_storage_worker_api::proto::azure_blob_storage;
using data_science::shared::ExportType;

namespace {

const std::string& object_key(const std::optional<std::string>& key) {
    if (!key) throw error::CompileError("Object key not provided");
    return *key;
}

}  // namespace

// ---- imports -----------------------------------------------------------------------------------

// The worker receives bucket, region and key as separate texts and forms no URL from them.
void compile_import_connector(const Frame& f, const ImportConnectorNodeV9& node) {
    const std::string_view credentials = main_id_of(node.credentialsDependency, f.nodes, f.texts);
    const auto spec = specification(f.specifications, node.specificationId);
    auto s3_source = [&](const std::optional<std::string>& key, const std::string& bucket, const std::string& region,
                         source::S3Provider provider) {
        return encoded(source::DataSourceS3WorkerConfiguration{
            .source = source::S3Source{bucket, region, object_key(key)},
            .credentials_dependency = std::string(credentials),
            .provider = provider,
        });
    };
    std::span<const std::uint8_t> config;
    switch (node.kind.index()) {
        case 0: {
            const auto& aws = std::get<AwsConfig>(node.kind);
            config = s3_source(aws.objectKey, aws.bucket, aws.region, source::S3Provider::Aws);
            break;
        }
        case 1:
            config = encoded(azure::AzureBlobStorageWorkerConfiguration{std::string(credentials), azure::AzureImport{}});
            break;
        case 2: {
            const auto& gcs = std::get<GcsConfig>(node.kind);
            config = s3_source(gcs.objectKey, gcs.bucket, {}, source::S3Provider::Gcs);
            break;
        }
        default:
            if (!f.version.refuse_snowflake.empty()) throw error::CompileError(std::string(f.version.refuse_snowflake));
            compile_snowflake_import(f, node, std::get<SnowflakeConfig>(node.kind), credentials);
            return;
    }
    add_branch(f.elements, f.id, f.name, config, std::span(&credentials, 1), dr::ComputeNodeOutputFormat::Raw, spec);
}

// The job reads its settings and the schema module under /input/code and the credentials where
// they are mounted: under the credentials node's name.
void compile_snowflake_import(const Frame& f, const ImportConnectorNodeV9& import, const SnowflakeConfig& snowflake,
                              std::string_view credentials) {
    namespace ds = data_science::shared;
    // The names go into statements that run with the data owner's credentials.
    ds::check_snowflake_identifiers(f.id, ds::SnowflakeNames::of(snowflake));

    static constexpr std::string_view environment_id = "snowflake-python-environment";
    static constexpr std::string_view driver = "zantrel.driver";
    // One environment serves every import of the element list.
    static const std::string environment_report_id = python_env::get_env_report_id(environment_id);
    thread_local std::size_t environment_hint = 0;
    if (!f.elements.contains(environment_report_id, environment_hint)) {
        const NodeV9 environment{
            std::string(environment_id), std::string(environment_id),
            ComputationNodeV9{EnvironmentComputationNode{PythonEnvironmentComputationNode{
                .staticContentSpecificationId = std::string(driver),
                .scriptingSpecificationId = import.specificationId,
                .requirementsTxtContent = std::string(ds::snowflake_requirements_txt),
                .minimumContainerMemorySize = std::nullopt,
                .extraChunkCacheSizeToAvailableMemoryRatio = std::nullopt,
            }}}};
        add_node_configuration_elements(environment, f.elements, f.specifications, f.nodes, f.force_spark_validation,
                                        f.version);
    }

    // The import script and the schema module are the same in every job: their texts are viewed
    // where they are embedded.
    static const std::string_view import_script = ds::snowflake_import_script();
    static const std::string_view schema_module = ds::snowflake_schema_module();
    static const ScriptingLanguageV9 python{PythonOptions{std::string(environment_id)}};
    const std::string settings = ds::snowflake_settings_json(credentials, ds::SnowflakeNames::of(snowflake));
    const ScriptView additional_scripts[] = {{ds::snowflake_settings_name, settings},
                                             {ds::snowflake_schema_module_name, schema_module}};
    const std::vector<std::string> dependencies{std::string(credentials)};
    // The job alone may reach out of the enclave, to Snowflake.
    compile_scripting(Frame{f.id, f.name, f.elements, f.specifications, f.nodes, f.version, f.force_spark_validation, true,
                            f.texts},
                      ScriptingJob{
                          .staticContentSpecificationId = driver,
                          .scriptingSpecificationId = import.specificationId,
                          .scriptingLanguage = python,
                          .mainScript = {ds::snowflake_import_script_name, import_script},
                          .additionalScripts = additional_scripts,
                          .dependencies = dependencies,
                          .enableLogsOnError = true,
                          .enableLogsOnSuccess = false,
                          .minimumContainerMemorySize = std::nullopt,
                          .extraChunkCacheSizeToAvailableMemoryRatio = std::nullopt,
                      });
}

// ---- exports -----------------------------------------------------------------------------------

namespace {

// The bucket and region come from the document and become the host of the endpoint URL: a '/',
// '@', ':', '?' or '#' among them would move the endpoint to another host.
const std::string& host_label(const std::string& id, std::string_view what, const std::string& value) {
    for (const unsigned char c : value) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '-' || c == '_';
        if (!allowed) {
            throw error::CompileError("Export connector node " + text::debug_quoted(id) + ": the " + std::string(what) +
                                      " " + text::debug_quoted(value) +
                                      " may hold only ASCII letters, digits, '.', '-' and '_'");
        }
    }
    return value;
}

// What an S3 sink uploads of the exported node MAIN_ID.
data_science::shared::S3Upload s3_upload(std::string_view main_id, const ExportType& type,
                                         const std::optional<std::string>& key) {
    using Form = data_science::shared::S3Upload::Form;
    if (std::holds_alternative<data_science::shared::export_type::Raw>(type)) return {main_id, Form::raw, object_key(key), {}};
    if (const auto* file = std::get_if<std::string>(&type)) return {main_id, Form::single_file, object_key(key), *file};
    return {main_id, Form::all_files, {}, {}};
}

}  // namespace

void compile_export_connector(const Frame& f, const ExportConnectorNodeV9& node) {
    // The credentials, then the exported node (twice for some exports), each with a table's check.
    memory::List<std::string_view> dependencies(f.texts, 6);
    std::optional<std::string_view> credentials;
    if (const auto* user = std::get_if<std::string>(&node.credentialsDependency)) {
        const auto ids = get_enclave_dependency_node_ids(*user, f.nodes, f.texts);
        if (!ids) fail_no_node_found(*user);
        credentials = ids->add_to_dependencies(dependencies);
    }
    // Node model V6 looks its enclave specification up first.
    std::optional<Specification> spec;
    if (f.version.export_as_v6) spec = specification(f.specifications, node.specificationId);
    const auto& exported = node.dependency.name;
    const auto exported_ids = get_enclave_dependency_node_ids(exported, f.nodes, f.texts);
    if (!exported_ids) fail_no_node_found(exported);
    std::string_view main_id = exported_ids->add_to_dependencies(dependencies);
    if (!spec) spec = specification(f.specifications, node.specificationId);
    const auto& type = node.dependency.exportType;

    std::span<const std::uint8_t> config;
    if (std::holds_alternative<connector::Azure>(node.kind)) {
        if (std::holds_alternative<data_science::shared::export_type::ZipAllFiles>(type)) {
            throw error::CompileError("Exporting multiple zip files to Azure is not supported");
        }
        if (!credentials) {
            throw error::CompileError("Azure export worker requires credentials to be specified in terms of a dependency id");
        }
        azure::AzureExportObject object{.dependency = std::string(main_id), .name = {}, .format = {}};
        if (const auto* file = std::get_if<std::string>(&type)) {
            object.format = azure::AzureZipFormat{azure::AzureSingleFile{*file}};
        } else {
            object.format = azure::AzureRawFormat{};
        }
        config = encoded(
            azure::AzureBlobStorageWorkerConfiguration{std::string(*credentials), azure::AzureExport{std::move(object)}});
    } else {
        namespace ds = data_science::shared;
        ds::S3Upload upload;
        std::string_view endpoint;
        std::string_view region;
        ds::S3Provider provider = ds::S3Provider::Aws;
        if (const auto* aws = std::get_if<AwsConfig>(&node.kind)) {
            // From v9 on, an AWS export of the whole result waits for the exported node's ids a
            // second time.
            if (!std::holds_alternative<std::string>(type) && !f.version.export_as_v6) {
                const auto again = get_enclave_dependency_node_ids(exported, f.nodes, f.texts);
                if (!again) fail_no_node_found(exported);
                main_id = again->add_to_dependencies(dependencies);
            }
            upload = s3_upload(main_id, type, aws->objectKey);
            // The region is checked before the bucket: where both are refused, the region is named.
            region = host_label(f.id, "region", aws->region);
            endpoint = f.texts.join("https://", host_label(f.id, "bucket", aws->bucket), ".s3.", region, ".amazonaws.com");
        } else {
            const auto& gcs = std::get<GcsConfig>(node.kind);
            upload = s3_upload(main_id, type, gcs.objectKey);
            endpoint = f.texts.join("https://", host_label(f.id, "bucket", gcs.bucket), ".storage.googleapis.com");
            provider = ds::S3Provider::Gcs;
        }
        wire::Bytes& buffer = configuration_buffer();
        ds::encode_s3_sink_configuration(buffer, endpoint, region, provider, upload, credentials);
        config = buffer;
    }
    add_branch(f.elements, f.id, f.name, config, dependencies, dr::ComputeNodeOutputFormat::Raw, *spec);
}

}  // namespace zrc::data_science::v9_shape::shared::kinds
