#pragma once
// How computations v7 to v15 compile, whose rooms name their datasets "matching", "segments",
// "demographics" and "embeddings": one algorithm whose values differ per version. A version's
// `Graph` (vN/version.hpp) names them: the package archives and statistics script it places, the
// data lab's own Python environment (from v13 on), the validation builder of its datasets, its
// embeddings configuration, and the report node of the validation environment that each
// dataset's permissions name. A version's value is the one of the version before with its
// changes, and its descriptor derives from Shape. The compile state is the one of every data lab
// version (shared/compiler.hpp).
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
#include <vector>

#include "zrc/data_lab/shared/compiler.hpp"
#include "zrc/data_lab/shared/records.hpp"
#include "zrc/data_lab/shared/version.hpp"
#include "zrc/feature/requirement.hpp"
#include "zrc/python_env/python_env.hpp"
#include "zrc/validation/builders.hpp"
#include "zrc/validation_config/validation_config.hpp"

namespace zrc::data_lab::v7_shape {

using shared::FeatureSet;
using shared::Room;

// What sets a version's rooms apart.
struct Graph {
    std::string_view archive;      // asset of "zt_media_dav"
    std::string_view api_archive;  // asset of "zt_media_dav_api"; none before v13
    std::string_view script;       // asset of "publisher_data_statistics_script"
    // The requirements of the data lab's environment "__data_lab_python_env", in which the
    // statistics run; none before v13, where the worker's python3 runs them and the node lists
    // its dependencies itself (the validation checks among them).
    std::string_view environment_requirements;
    validation::ValidateTable validate;
    validation_config::ValidationConfig (*embeddings_config)(std::uint64_t num_embeddings);
    // The report node of the validation environment that DATASET's nodes use.
    std::string (*validation_env_report_id)(std::string_view dataset);
};

// The report node of the validation environment that all datasets of a room share.
std::string shared_validation_env_report_id(std::string_view dataset);

// Everything after the package archives up to the authentication method. Throws CompileError.
void add_common_nodes(shared::Compiler& c, const Graph& graph);

// Compiles COMPUTE as GRAPH's version. Throws CompileError.
Room compile(const shared::ComputeFields& compute, FeatureSet features, const feature::Requirements& provides,
             const Graph& graph);

// The operations of a version of this shape, whose descriptor V derives from Shape<V> and holds
// its Graph (V::graph).
template <class V>
using Shape = shared::Operations<V, compile>;

}  // namespace zrc::data_lab::v7_shape
