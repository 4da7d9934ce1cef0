#pragma once
// How Audience Builder rooms of the computations v4 to v7 compile: one node graph, the same
// leaves, computations, permissions and participants in every version, run with a version's
// descriptor (`Graph`) that names its validation builder, its package archive and its scripts.
// v5 and v6 are v4 with another validation builder; v7 is v6 with its own package and the
// scripts that open their Spark session without naming their inputs (v4/version.hpp to
// v7/version.hpp).
//
// The graph is that of every room whose tables are validated (shared/environment.hpp), with
// validation builders that give all tables one environment; rooms of data partners carry no grant
// on an ingestion report of the audiences.
#include <string_view>
#include <vector>

#include "zrc/ab_media/shared/environment.hpp"
#include "zrc/ab_media/shared/version.hpp"

namespace zrc::ab_media::v4_shape {

namespace cc = kelvo_container_worker_api::proto::compute_container;
using media::ComputeFields;
using media::Features;

using shared::Scripts;

// What a version's rooms compile with.
struct Graph {
    shared::Validation validate;  // the four validated tables' nodes, in one environment
    std::string_view archive;     // the package `zt_media_dav`
    Scripts scripts;
};

using shared::validation_of;

// The room's Python environment, which every computation runs in, and its requirements.
inline constexpr std::string_view PYTHON_ENVIRONMENT = shared::ENVIRONMENT;
inline const std::string_view& PYTHON_REQUIREMENTS = shared::ENVIRONMENT_REQUIREMENTS;

// The room of RECORD with FEATURES. Throws CompileError: an enclave specification whose
// attestation does not decode, or the role failures of the participants.
media::Room compile(const Graph& graph, const ComputeFields& record, const Features& features);

// The operations of a version of this shape, whose descriptor V derives from Shape<V> and holds
// its Graph (V::graph).
template <class V>
using Shape = shared::Operations<V, compile>;

// One Python computation: a script NAME + "_script.py" (mounted first), its activation script
// and its container, which runs the script's file name in the room's environment.
struct PythonNode {
    std::string_view name;
    std::string_view script_path;  // "/input/run.py"
    std::vector<cc::MountPoint> mount_points;
};

// The compile state of one room: the media insights state with the Audience Builder primitives.
class Compiler : public media::Compiler {
public:
    Compiler(const Graph& graph, const ComputeFields& record, const Features& features);

    const Graph& graph;

    // The activation node of NODE, then its container; NODE's name joins container_nodes.
    // Throws "Unable to get file name" when the script path ends in no file name.
    void add_python_node(PythonNode node);

    // Everything but the participants, in the room's order.
    void add_compute_nodes();
};

using shared::advertiser_validation_config;

}  // namespace zrc::ab_media::v4_shape
