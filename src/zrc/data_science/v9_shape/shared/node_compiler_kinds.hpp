#pragma once
// The parts of the V9 node compiler: the compilers of the single kinds and the element shapes they
// share. The node compilers of later versions, which keep most kinds as they are here, build on
// the same parts; nothing else needs them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "memory/blocks.hpp"
#include "text/concat.hpp"
#include "wire/message.hpp"
#include "zrc/container/container.hpp"
#include "zrc/data_science/v9_shape/shared/node_compiler.hpp"
#include "zrc/data_science/v9_shape/shared/node_ids.hpp"

namespace zrc::data_science::v9_shape::shared::kinds {

namespace dr = kelvo_data_room_api::proto::data_room;

// An enclave specification as an element names it: its id and its worker protocol.
using Specification = python_env::Specification;

// What every kind's compiler works on: the node's id and name, the element list and the tables.
struct Frame {
    const std::string& id;
    const std::string& name;
    Elements& elements;
    const EnclaveSpecificationContexts& specifications;
    const NodeTable& nodes;
    const NodeCompilerVersion& version;
    bool force_spark_validation;
    bool allow_all_requests;  // a scripting container may reach out of the enclave: only jobs do
    Texts& texts;             // the ids and paths made while the node compiles
};

using text::concat;

// The enclave specification ID of the room. Throws error::CompileError MISSING + ID + "'" when the room has
// none ("No enclave specification found for '" in most kinds).
Specification specification(const EnclaveSpecificationContexts& specifications, std::string_view id,
                            std::string_view missing = "No enclave specification found for '");

// A branch running the worker configuration CONFIG (length-delimited, CONFIG_HEAD then CONFIG
// where the caller frames a large content without copying it) under SPECIFICATION.
void add_branch(Elements& elements, std::string_view id, std::string_view name, std::span<const std::uint8_t> config,
                elements::Dependencies dependencies, dr::ComputeNodeOutputFormat format, Specification specification,
                std::span<const std::uint8_t> config_head = {});

// A static content node holding CONTENT: no dependencies, raw output.
void add_static_content(Elements& elements, std::string_view id, std::string_view name, std::string_view content,
                        Specification specification);
void add_static_content(Elements& elements, std::string_view id, std::string_view name,
                        std::span<const std::uint8_t> content, Specification specification);

// The thread's buffer of worker configurations: each node's is encoded there and copied at once
// by the element that holds it, so that a configuration costs no allocation of its own.
wire::Bytes& configuration_buffer();

// CONFIG length-delimited, in the configuration buffer: valid until the next configuration is
// encoded there.
template <class Config>
std::span<const std::uint8_t> encoded(const Config& config) {
    wire::Bytes& buffer = configuration_buffer();
    wire::encode_length_delimited(config, buffer);
    return buffer;
}

// A container running COMMAND over MOUNTS as SETTINGS say, its output zipped.
void add_container(Elements& elements, std::string_view id, std::string_view name, std::span<const std::string_view> command,
                   std::span<const container::Mount> mounts, const container::ContainerSettings& settings,
                   elements::Dependencies dependencies, Specification specification);

// The main id of the node ID, for a worker that reads that node alone. Throws error::CompileError
// "No node found for '<id>'".
std::string_view main_id_of(std::string_view id, const NodeTable& nodes, Texts& texts);

// The mount of the result of the node ID named NAME (its main id MAIN_ID) under that name (a
// relative path below "/input/"; a name that leaves it is refused).
container::Mount dependency_mount(std::string_view id, std::string_view name, std::string_view main_id);

// The kinds, each appending its elements in its own order.
void compile_leaf(const Frame& frame, const data_science::shared::LeafNodeV2& leaf);
void compile_sql(const Frame& frame, const data_science::shared::SqlComputationNode& sql);
void compile_sqlite(const Frame& frame, const data_science::shared::SqliteComputationNode& sqlite);
void compile_scripting(const Frame& frame, const ScriptingComputationNodeV9& scripting);

// A script as the scripting compiler reads it.
struct ScriptView {
    std::string_view name;
    std::string_view content;
};

// What the scripting compiler reads of a scripting node, viewed where it is: in a node of the
// document, or in the fixed texts of a job that another kind runs as a scripting node.
struct ScriptingJob {
    std::string_view staticContentSpecificationId;
    std::string_view scriptingSpecificationId;
    const ScriptingLanguageV9& scriptingLanguage;
    ScriptView mainScript;
    std::span<const ScriptView> additionalScripts;
    const std::vector<std::string>& dependencies;
    bool enableLogsOnError = false;
    bool enableLogsOnSuccess = false;
    std::optional<std::uint64_t> minimumContainerMemorySize;
    std::optional<float> extraChunkCacheSizeToAvailableMemoryRatio;
};
void compile_scripting(const Frame& frame, const ScriptingJob& job);
void compile_synthetic_data(const Frame& frame, const data_science::shared::SyntheticDataComputationNode& synthetic);
void compile_s3_sink(const Frame& frame, const data_science::shared::S3SinkComputationNode& sink);
void compile_match(const Frame& frame, const data_science::shared::MatchingComputationNode& match);
void compile_preview(const Frame& frame, const data_science::shared::PreviewComputationNode& preview);
void compile_import_connector(const Frame& frame, const ImportConnectorNodeV9& import);
// A Snowflake import: a Python environment with the connector, compiled as a node of its own, and
// a job that runs the import script in it, compiled as a scripting node; CREDENTIALS is the
// credentials' main id.
void compile_snowflake_import(const Frame& frame, const ImportConnectorNodeV9& import, const SnowflakeConfig& snowflake,
                              std::string_view credentials);
void compile_export_connector(const Frame& frame, const ExportConnectorNodeV9& export_);
void compile_dataset_sink(const Frame& frame, const data_science::shared::DatasetSinkComputationNode& sink);
void compile_environment(const Frame& frame, const EnvironmentComputationNode& environment);

}  // namespace zrc::data_science::v9_shape::shared::kinds
