#pragma once
// The node graph of Audience Builder rooms whose every table is ingested by a script of its own
// (computation versions v0 and v1): the room's worker configuration "config.json" and the
// analysis package, the enclaves, the dataset leaves with the validation of the advertiser's
// audiences, the ingestion, the computations that the features switch on (each a worker script
// in a static node and the container that runs it), the debug companions, the permissions of
// every role, and the participants.
//
// The state and the generic builders are those of media insights rooms (the same node kinds,
// role checks and participants); what is Audience Builder's own are the computations, their
// mounts and the grants, which every shape of its graph shares (shared/computations.hpp). A
// version is a Graph value: its validation builder and its assets.
#include <string_view>
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "zrc/ab_media/shared/features.hpp"
#include "zrc/ab_media/shared/scripts.hpp"
#include "zrc/ab_media/shared/version.hpp"
#include "zrc/media/compiler.hpp"
#include "zrc/media/version.hpp"
#include "zrc/validation/builders.hpp"

namespace zrc::ab_media::v0_shape {

namespace mi = media;  // the layer of every media room kind
using mi::ComputeFields;
using mi::Features;
namespace cc = mi::cc;

namespace feature_name = shared::feature_name;

using shared::Scripts;

struct Graph {
    media::Validate validate;               // the advertiser's audiences
    std::string_view archive;               // the package zt_media_dav
    Scripts scripts;
};

// The compile state of one room. Each computation of the room (shared::computations) is its
// script node (its id + "_script.py") and its container.
class AbMediaCompiler : public mi::Compiler {
public:
    AbMediaCompiler(const ComputeFields& record, const Features& features, const Graph& version);

    const Graph& version;

    // The switches, each an exact whole-entry search of the feature list. Model performance
    // evaluation needs lookalike models to evaluate.
    static bool enable_model_performance_evaluation(const Features& features);
    static bool enable_debug_mode(const Features& features);
    static bool enable_insights(const Features& features);
    static bool enable_remarketing(const Features& features);
    static bool enable_lookalike_audiences(const Features& features);
    static bool enable_ruled_based_audiences(const Features& features);

    // Every element of the room but its participants, and the permissions of every role.
    // Throws error::CompileError when an enclave's attestation specification does not decode.
    void add_compute_nodes();

private:
    // The computation NAME: its script, then its container running the script (mounted as
    // SCRIPT_MOUNT) over INPUTS.
    void computation(std::string_view name, std::vector<cc::MountPoint> inputs, std::string_view script_mount);
};

namespace P {
using mi::P::execute_compute;
using mi::P::leaf_crud;
using mi::P::retrieve_compute_result;
}  // namespace P

// The data room of RECORD, compiled with GRAPH. Throws error::CompileError.
media::Room compile(const Graph& graph, const ComputeFields& record, const Features& features);

// The operations of a version of this shape, whose descriptor V derives from Shape<V> and holds
// its Graph (V::graph).
template <class V>
using Shape = shared::Operations<V, compile>;

}  // namespace zrc::ab_media::v0_shape
