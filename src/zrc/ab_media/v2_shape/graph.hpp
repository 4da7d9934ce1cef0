#pragma once
// The compute graph of Audience Builder rooms of computation versions v2 and v3: the graph of
// rooms whose tables are validated (shared/environment.hpp), with validation builders that may
// give each table an environment of its own. The compile state, the participants and the role
// checks are those of media insights rooms (media::Compiler).
//
// A version is a Graph value: its package archive, the asset of each worker script and the
// validation builder of its tables.
#include <string_view>

#include "zrc/ab_media/shared/environment.hpp"
#include "zrc/ab_media/shared/scripts.hpp"
#include "zrc/ab_media/shared/version.hpp"
#include "zrc/media/compiler.hpp"

namespace zrc::ab_media::v2_shape {

using media::ComputeFields;
using media::ContainerNode;
using media::Features;

using shared::Scripts;

class AbMediaCompilerV2;

struct Graph {
    std::string_view archive;  // the package zt_media_dav
    Scripts scripts;
    shared::Validation validation;
};

// The compile state of one room: media insights' state with the graph's assets. Every computation
// (shared/computations.hpp) is its script node, the script's environment activation node and the
// container, in this order.
class AbMediaCompilerV2 : public media::Compiler {
public:
    AbMediaCompilerV2(const ComputeFields& record, const Features& features, const Graph& graph);

    const Graph& graph;

    // A container that runs its script in the room's environment: the script's activation node,
    // then the container, which also mounts the packed environment and the activation script.
    // Throws CompileError "Unable to get file name" when the script path names no file.
    void add_container_node(ContainerNode node);
    // Every element of the room but its participants, and the role permission lists.
    void add_compute_nodes();
};

using shared::validation_of;

// The data room of RECORD, compiled with GRAPH. Throws error::CompileError.
media::Room compile(const Graph& graph, const ComputeFields& record, const Features& features);

// The operations of a version of this shape, whose descriptor V derives from Shape<V> and holds
// its Graph (V::graph).
template <class V>
using Shape = shared::Operations<V, compile>;

}  // namespace zrc::ab_media::v2_shape
