#pragma once
// How computations v7 to v15 compile: one algorithm, told for v15, whose values differ per
// version. A version's `Graph` (vN/version.hpp) names them: the package archives and statistics
// script it places, the data lab's own Python environment (from v13 on), the validation builder
// of its datasets, its embeddings configuration, and the report node of the validation
// environment that each dataset's permissions name. The compile state is the one of every data
// lab version (shared/compiler.hpp).
//
// A room, in element order: the data lab environment (v13 on), "zt_media_dav" (and
// "zt_media_dav_api" from v13 on), the driver's and the Python enclave's attestation
// specifications, per dataset (matching, then segments, demographics and embeddings when the lab
// provides them) its leaf and validation nodes, the statistics script, "data_lab_config", the
// statistics node "publisher_data_statistics", the authentication method and last the
// publisher's permissions.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zrc/data_lab/shared/compiler.hpp"
#include "zrc/data_lab/shared/records.hpp"
#include "zrc/elements/writer.hpp"
#include "zrc/feature/requirement.hpp"
#include "zrc/python_env/python_env.hpp"
#include "zrc/validation_config/validation_config.hpp"

namespace zrc::data_lab::v15 {

namespace dr = shared::dr;
using shared::FeatureSet;
using shared::Room;

// The enclaves that run a room's nodes: static content on the driver, containers on Python.
struct Workers {
    python_env::Specification driver;
    python_env::Specification python;
};

// Appends the validation nodes of DATASET, validated by CONFIG into Parquet.
using ValidateDataset = void (*)(elements::Writer& elements, std::string_view dataset,
                                 const validation_config::ValidationConfig& config, const Workers& workers,
                                 bool force_spark_validation, bool drop_invalid_rows);

// The validation builder BUILDER (zrc/validation/builders.hpp), with the dataset's name as its
// table and data node.
template <const auto& Builder>
void validate_with(elements::Writer& elements, std::string_view dataset, const validation_config::ValidationConfig& config,
                   const Workers& w, bool force_spark_validation, bool drop_invalid_rows) {
    Builder(elements, dataset, dataset, config, w.driver.id, w.driver.worker_protocol, w.python.id,
            w.python.worker_protocol, true, force_spark_validation, drop_invalid_rows);
}

// What sets a version's rooms apart.
struct Graph {
    std::string_view archive;      // asset of "zt_media_dav"
    std::string_view api_archive;  // asset of "zt_media_dav_api"; none before v13
    std::string_view script;       // asset of "publisher_data_statistics_script"
    // The requirements of the data lab's environment "__data_lab_python_env", in which the
    // statistics run; none before v13, where the worker's python3 runs them and the node lists
    // its dependencies itself (the validation checks among them).
    std::string_view environment_requirements;
    ValidateDataset validate;
    validation_config::ValidationConfig (*embeddings_config)(std::uint64_t num_embeddings);
    // The report node of the validation environment that DATASET's nodes use.
    std::string (*validation_env_report_id)(std::string_view dataset);
};

// The report node of the validation environment that all datasets of a room share.
std::string shared_validation_env_report_id(std::string_view dataset);

// The embeddings table of v13 on: "user_id" and "scope" (neither may be missing), then the
// number columns "e0", "e1", ... (which may); each (user_id, scope) once. Throws CompileError when
// the lab declares more embedding columns than a table may hold.
validation_config::ValidationConfig embeddings_validation_config(std::uint64_t num_embeddings);

// Everything after the package archives up to the authentication method. Throws CompileError.
void add_common_nodes(shared::Compiler& c, const Graph& graph);

// Compiles COMPUTE as GRAPH's version. Throws CompileError.
Room compile(const shared::ComputeFields& compute, FeatureSet features, const feature::Requirements& provides,
             const Graph& graph);

// The operations of the version whose descriptor V (vN/version.hpp) derives from Shape<V>.
template <class V>
struct Shape {
    static Room compile_compute(const shared::ComputeOf<V>& compute, FeatureSet features,
                                const feature::Requirements& provides) {
        return compile(compute, std::move(features), provides, V::graph);
    }
};

}  // namespace zrc::data_lab::v15

// In the descriptor VN of version N: its key, its record names and its records.
#define ZRC_DATA_LAB_V15_SHAPE_RECORDS(N)                                                               \
    static constexpr std::string_view key = "v" #N;                                                    \
    static constexpr ::zrc::data_lab::shared::RecordNames names{"DataLabComputeV" #N,                  \
                                                                "CreateDataLabComputeV" #N};           \
    using Compute = ::zrc::data_lab::shared::ComputeOf<V##N>;                                          \
    using Create = ::zrc::data_lab::shared::CreateOf<::zrc::data_lab::shared::CreateFieldsV7, V##N>

// After the descriptor VN, in its version's namespace: the contract names of its records, compile
// state and compiler.
#define ZRC_DATA_LAB_V15_SHAPE_NAMES(N)                                 \
    using DataLabComputeV##N = V##N::Compute;                           \
    using CreateDataLabComputeV##N = V##N::Create;                      \
    using DatLabComputeCompilerV##N = ::zrc::data_lab::shared::Compiler; \
    inline constexpr auto compile_compute = &V##N::compile_compute
