// The frame of the V9 node compiler, the element shapes the kinds share, and the kinds whose
// compilation is a single worker configuration: leaves, SQL, SQLite, previews, S3 and dataset
// sinks, environments. Container computations and connectors have files of their own.
#include <array>
#include <utility>

#include "zrc/data_science/shared/s3_sink_node.hpp"
#include "memory/bytes.hpp"
#include "messages/static_content/static_content.hpp"
#include "text/concat.hpp"
#include "text/equal.hpp"
#include "zrc/data_science/shared/scripting_mount_points.hpp"
#include "zrc/data_science/v9_shape/shared/node_compiler_kinds.hpp"
#include "zrc/error/error.hpp"

namespace zrc::data_science::v9_shape::shared {

namespace kinds {

namespace ds = data_science::shared;
namespace sink = kelvo_dataset_sink_worker_api::proto::dataset_sink;

// ---- shared shapes -----------------------------------------------------------------------------

namespace {

// The enclave the room lists under ID, or null. A room lists a handful of enclaves, each looked up
// by most of its nodes: a scan of so few, comparing lengths first, costs less than the map's
// ordered compares, each a library call.
const data_science::shared::EnclaveSpecificationContext* find_specification(
    const EnclaveSpecificationContexts& specifications, std::string_view id) {
    constexpr std::size_t scanned = 8;
    if (specifications.size() > scanned) {
        const auto it = specifications.find(id);
        return it == specifications.end() ? nullptr : &it->second;
    }
    for (const auto& [key, context] : specifications) {
        if (text::same_text(key, id)) return &context;
    }
    return nullptr;
}

}  // namespace

Specification specification(const EnclaveSpecificationContexts& specifications, std::string_view id,
                            std::string_view missing) {
    const auto* context = find_specification(specifications, id);
    if (!context) throw error::CompileError(concat(concat(missing, id), "'"));
    return {id, context->workerProtocol};
}

void add_branch(Elements& elements, std::string_view id, std::string_view name, std::span<const std::uint8_t> config,
                elements::Dependencies dependencies, dr::ComputeNodeOutputFormat format, Specification specification,
                std::span<const std::uint8_t> config_head) {
    elements.add_branch({.id = id,
                         .name = name,
                         .config = config,
                         .config_head = config_head,
                         .dependencies = dependencies,
                         .output_format = format,
                         .protocol = specification.worker_protocol,
                         .attestation_specification_id = specification.id,
                         .rate_limiting = nullptr});
}

void add_static_content(Elements& elements, std::string_view id, std::string_view name,
                        std::span<const std::uint8_t> content, Specification specification) {
    // The content, often a whole script, is copied once: where the element's bytes go.
    add_branch(elements, id, name, content, std::span<const std::string_view>(), dr::ComputeNodeOutputFormat::Raw,
               specification, static_content_worker_configuration_head(content.size()));
}

void add_static_content(Elements& elements, std::string_view id, std::string_view name, std::string_view content,
                        Specification specification) {
    add_static_content(elements, id, name, std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()),
                       specification);
}

wire::Bytes& configuration_buffer() { return memory::thread_buffer<struct WorkerConfiguration>(); }

void add_container(Elements& elements, std::string_view id, std::string_view name, std::span<const std::string_view> command,
                   std::span<const container::Mount> mounts, const container::ContainerSettings& settings,
                   elements::Dependencies dependencies, Specification specification) {
    wire::Bytes& config = configuration_buffer();
    container::encode_container_configuration(config, command, mounts, settings);
    add_branch(elements, id, name, config, dependencies, dr::ComputeNodeOutputFormat::Zip, specification);
}

container::Mount dependency_mount(std::string_view id, std::string_view name, std::string_view main_id) {
    return {ds::mount_path(id, name), main_id};
}

// ---- leaves ------------------------------------------------------------------------------------

namespace {

// The validation configuration of TABLE, in the thread's scratch: valid until the next table's.
// Its columns are assigned over those of the table before, whose texts and lists keep their room,
// so that a room's tables cost no allocation each; the columns of a table of unusual width are
// dropped at the next.
const validation_config::ValidationConfig& table_validation_config(const data_science::shared::TableLeafNodeV2& table) {
    constexpr std::size_t kept_columns = 256;
    thread_local validation_config::ValidationConfig scratch{validation_config::v0::ValidationConfigV0{}};
    auto& config = std::get<validation_config::v0::ValidationConfigV0>(scratch);
    if (config.columns.capacity() > kept_columns) config = {};
    config.columns.resize(table.columns.size());
    for (std::size_t i = 0; i < table.columns.size(); ++i) config.columns[i] = table.columns[i].validation;
    config.table = table.validationNode.validation;
    return scratch;
}

}  // namespace

void compile_leaf(const Frame& f, const data_science::shared::LeafNodeV2& leaf) {
    const auto* table = std::get_if<data_science::shared::TableLeafNodeV2>(&leaf.kind);
    if (!table) {
        f.elements.add_leaf(f.id, f.name, leaf.isRequired);
        return;
    }
    const auto& validation = table->validationNode;
    const bool drop_invalid_rows = validation.dropInvalidRows == true;
    const auto& refusal = f.version.refuse_drop_invalid_rows;
    if (drop_invalid_rows && !refusal.empty()) throw error::CompileError(std::string(refusal));
    using Driver = NodeCompilerVersion::DriverSpecification;
    const std::string_view data_id = f.texts.join(f.id, "_leaf");
    f.elements.add_leaf(data_id, f.texts.join(f.name, "_leaf"), leaf.isRequired);

    const auto python = specification(f.specifications, validation.pythonSpecificationId,
                                       "No python enclave specification found for '");
    Specification static_content{validation.staticContentSpecificationId, python.worker_protocol};
    if (f.version.driver_specification != Driver::unchecked) {
        const auto driver = specification(f.specifications, validation.staticContentSpecificationId,
                                          "No driver enclave specification found for '");
        if (f.version.driver_specification == Driver::own_protocol) static_content = driver;
    }
    const validation::frame::Workers workers{static_content.id, static_content.worker_protocol, python.id,
                                             python.worker_protocol};
    f.version.validate_table(f.elements, {f.id, data_id, table_validation_config(*table), workers,
                                          {false, f.force_spark_validation, drop_invalid_rows}});
}

// ---- SQL and SQLite ----------------------------------------------------------------------------

namespace {

// The SQL worker's tables: each table's name and the main id of its node.
std::span<const ds::SqlTable> sql_tables(std::span<const ResolvedTableMapping> tables, Texts& texts) {
    const std::span<ds::SqlTable> out = texts.items<ds::SqlTable>(tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) out[i] = {tables[i].table_name, tables[i].ids.main_id};
    return out;
}

}  // namespace

void compile_sql(const Frame& f, const ds::SqlComputationNode& node) {
    const auto tables = construct_table_dependency_mappings(node.dependencies, f.nodes, f.texts);
    memory::List<std::string_view> dependencies(f.texts, 2 * tables.size());  // a table leaf adds its check
    for (const auto& table : tables) table.ids.add_to_dependencies(dependencies);
    wire::Bytes& config = configuration_buffer();
    ds::encode_sql_worker_configuration(config, node.statement, sql_tables(tables, f.texts), node.privacyFilter);
    const auto spec = specification(f.specifications, node.specificationId);
    add_branch(f.elements, f.id, f.name, config, dependencies, dr::ComputeNodeOutputFormat::Zip, spec);
}

// Tables are mounted under their nodes' names, and the container waits for the validation checks
// of table leaves after everything it mounts.
void compile_sqlite(const Frame& f, const data_science::shared::SqliteComputationNode& node) {
    const auto static_content = specification(f.specifications, node.staticContentSpecificationId);
    const auto tables = construct_table_dependency_mappings(node.dependencies, f.nodes, f.texts);

    wire::Bytes& config = configuration_buffer();
    ds::encode_sql_worker_configuration(config, node.statement, sql_tables(tables, f.texts));
    const std::string_view config_id = f.texts.join(f.id, "_configuration");
    const std::string_view config_name = f.texts.join(f.name, "_configuration");
    add_static_content(f.elements, config_id, config_name, config, static_content);

    const auto sqlite = specification(f.specifications, node.sqliteSpecificationId);
    memory::List<std::string_view> command(f.texts, 2 * tables.size() + 3);
    command.push_back("run-sql-worker");
    memory::List<container::Mount> mounts(f.texts, tables.size() + 1);
    for (const auto& table : tables) {
        const auto mount = dependency_mount(table.node_id, table.node_name, table.ids.main_id);
        command.push_back("--input");
        command.push_back(mount.path);
        mounts.push_back(mount);
    }
    command.push_back("--config");
    command.push_back(config_name);
    mounts.push_back({config_name, config_id});
    memory::List<std::string_view> dependencies(f.texts, 2 * mounts.size());
    for (const auto& mount : mounts) dependencies.push_back(mount.dependency);
    for (const auto& table : tables) {
        if (!table.ids.extra_id.empty()) dependencies.push_back(table.ids.extra_id);
    }
    const container::ContainerSettings settings{.logs_on_error = node.enableLogsOnError,
                                                .logs_on_success = node.enableLogsOnSuccess,
                                                .minimum_memory_size = std::uint64_t{2} << 30,
                                                .extra_chunk_cache_size_to_available_memory_ratio = 1.0f};
    add_container(f.elements, f.texts.join(f.id, "_container"), f.name, command, mounts, settings, dependencies, sqlite);
}

// ---- previews and sinks ------------------------------------------------------------------------

void compile_preview(const Frame& f, const data_science::shared::PreviewComputationNode& node) {
    f.elements.add(dr::ConfigurationElement{
        f.id, dr::ComputeNode{f.name,
                              dr::ComputeNodeAirlock{node.quotaBytes, std::string(main_id_of(node.dependency, f.nodes, f.texts))},
                              std::nullopt}});
}

std::string_view main_id_of(std::string_view id, const NodeTable& nodes, Texts& texts) {
    const NodeV9* node = find_node(nodes, id);
    if (!node) fail_no_node_found(id);
    return get_enclave_dependency_main_id(*node, texts);
}

void compile_s3_sink(const Frame& f, const ds::S3SinkComputationNode& node) {
    // The credentials, then the upload.
    const std::array<std::string_view, 2> dependencies{main_id_of(node.credentialsDependencyId, f.nodes, f.texts),
                                                       main_id_of(node.uploadDependencyId, f.nodes, f.texts)};
    ds::check_s3_sink_region(node);
    wire::Bytes& config = configuration_buffer();
    ds::encode_s3_sink_configuration(config, node.endpoint, node.region, node.s3Provider,
                                     {.dependency = dependencies[1], .form = ds::S3Upload::Form::all_files},
                                     dependencies[0]);
    const auto spec = specification(f.specifications, node.specificationId);
    add_branch(f.elements, f.id, f.name, config, dependencies, dr::ComputeNodeOutputFormat::Raw, spec);
}

void compile_dataset_sink(const Frame& f, const data_science::shared::DatasetSinkComputationNode& node) {
    // The key, then the input, each with a table's check.
    memory::List<std::string_view> dependencies(f.texts, 4);
    const auto& key = node.encryptionKeyDependency;
    const auto key_ids = get_enclave_dependency_node_ids(key.dependency, f.nodes, f.texts);
    if (!key_ids) fail_no_node_found(key.dependency);
    const std::string_view key_id = key_ids->add_to_dependencies(dependencies);
    const auto input_ids = get_enclave_dependency_node_ids(node.input.dependency, f.nodes, f.texts);
    if (!input_ids) fail_no_node_found(node.input.dependency);
    input_ids->add_to_dependencies(dependencies);

    sink::DatasetSinkWorkerConfiguration config{
        .inputs = {try_into_sink_input(node.input, f.nodes, f.version.single_file_carries_dataset_name)},
        .encryption_key_dependency = std::string(key_id),
        .dataset_import_id = node.datasetImportId,
        .is_key_hex_encoded = key.isKeyHexEncoded,
    };
    const auto spec = specification(f.specifications, node.specificationId);
    add_branch(f.elements, f.id, f.name, encoded(config), dependencies,
               dr::ComputeNodeOutputFormat::Raw, spec);
}

// ---- environments ------------------------------------------------------------------------------

void compile_environment(const Frame& f, const EnvironmentComputationNode& node) {
    const auto& python = std::get<PythonEnvironmentComputationNode>(node.kind);
    // Lower case: the environment's own wording, unlike the other kinds'.
    constexpr std::string_view missing = "no enclave specification found for '";
    const auto static_content = specification(f.specifications, python.staticContentSpecificationId, missing);
    const auto scripting = specification(f.specifications, python.scriptingSpecificationId, missing);
    python_env::add_python_env_creation(f.id, f.elements, python.requirementsTxtContent, static_content, scripting,
                                        python.minimumContainerMemorySize,
                                        python.extraChunkCacheSizeToAvailableMemoryRatio);
    python_env::add_python_env_activation(f.id, f.elements, static_content);
}

}  // namespace kinds


kelvo_dataset_sink_worker_api::proto::dataset_sink::SinkInput try_into_sink_input(const data_science::shared::DatasetSinkInput& input,
                                                                                 const NodeTable& nodes,
                                                                                 bool single_file_carries_dataset_name) {
    namespace sink = kelvo_dataset_sink_worker_api::proto::dataset_sink;
    // Only the main id: a sink reads the node's result and need not name its checks.
    Texts texts;
    sink::SinkInput result{
        .dependency = std::string(kinds::main_id_of(input.dependency, nodes, texts)), .name = input.datasetName, .file = {}};
    if (const auto* zip = std::get_if<data_science::shared::ZipInputDataType>(&input.inputDataType)) {
        sink::ZipFileSelection selection;
        if (const auto* names = std::get_if<std::vector<std::string>>(zip)) {
            sink::FileSelection files;
            files.files.reserve(names->size());
            for (const auto& name : *names) files.files.push_back({name, std::nullopt});
            if (single_file_carries_dataset_name && files.files.size() == 1) files.files.front().dataset_name = input.datasetName;
            selection.selection = std::move(files);
        } else {
            selection.selection = sink::AllFiles{};
        }
        result.file = std::move(selection);
    } else {
        result.file = sink::RawFile{};
    }
    return result;
}

void add_node_configuration_elements(const NodeV9& node, Elements& elements,
                                     const EnclaveSpecificationContexts& specifications, const NodeTable& nodes,
                                     bool force_spark_validation, const NodeCompilerVersion& version) {
    // The nodes of a document reach out of the enclave through no proxy.
    Texts texts;
    const kinds::Frame frame{node.id, node.name, elements, specifications, nodes, version, force_spark_validation, false, texts};
    if (const auto* leaf = std::get_if<data_science::shared::LeafNodeV2>(&node.kind)) {
        kinds::compile_leaf(frame, *leaf);
        return;
    }
    std::visit(
        [&frame](const auto& computation) {
            using T = std::decay_t<decltype(computation)>;
            if constexpr (std::is_same_v<T, data_science::shared::SqlComputationNode>) {
                kinds::compile_sql(frame, computation);
            } else if constexpr (std::is_same_v<T, data_science::shared::SqliteComputationNode>) {
                kinds::compile_sqlite(frame, computation);
            } else if constexpr (std::is_same_v<T, ScriptingComputationNodeV9>) {
                kinds::compile_scripting(frame, computation);
            } else if constexpr (std::is_same_v<T, data_science::shared::SyntheticDataComputationNode>) {
                kinds::compile_synthetic_data(frame, computation);
            } else if constexpr (std::is_same_v<T, data_science::shared::S3SinkComputationNode>) {
                kinds::compile_s3_sink(frame, computation);
            } else if constexpr (std::is_same_v<T, data_science::shared::MatchingComputationNode>) {
                kinds::compile_match(frame, computation);
            } else if constexpr (std::is_same_v<T, data_science::shared::PostComputationNode>) {
                throw error::CompileError(std::string(data_science::shared::post_computation_not_supported));
            } else if constexpr (std::is_same_v<T, data_science::shared::PreviewComputationNode>) {
                kinds::compile_preview(frame, computation);
            } else if constexpr (std::is_same_v<T, ImportConnectorNodeV9>) {
                kinds::compile_import_connector(frame, computation);
            } else if constexpr (std::is_same_v<T, ExportConnectorNodeV9>) {
                kinds::compile_export_connector(frame, computation);
            } else if constexpr (std::is_same_v<T, data_science::shared::DatasetSinkComputationNode>) {
                kinds::compile_dataset_sink(frame, computation);
            } else {
                static_assert(std::is_same_v<T, EnvironmentComputationNode>, "every kind has its compiler");
                kinds::compile_environment(frame, computation);
            }
        },
        static_cast<const ComputationNodeKindV9::variant&>(std::get<ComputationNodeV9>(node.kind).kind));
}

}  // namespace zrc::data_science::v9_shape::shared
