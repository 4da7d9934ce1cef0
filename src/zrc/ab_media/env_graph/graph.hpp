#pragma once
// The compute graph of Audience Builder rooms of computation versions v2 and v3: the graph of
// rooms whose tables are validated (shared/environment.hpp), with validation builders that may
// give each table an environment of its own. The compile state, the participants and the role
// checks are those of media insights rooms (media::Compiler).
//
// A version is a Graph value: its package archive, the asset of each worker script and the
// validation builder of its tables.
#include <string_view>

#include "zrc/ab_media/shared/scripts.hpp"
#include "zrc/media/compiler.hpp"
#include "zrc/media/version.hpp"
#include "zrc/validation/builders.hpp"
#include "zrc/validation_config/validation_config.hpp"

namespace zrc::ab_media::env_graph {

using media::ComputeFields;
using media::ContainerNode;
using media::Features;

using shared::Scripts;

class AbMediaCompilerV2;

// How the tables are validated: the nodes of a version's builder (validate_with, below) and the
// environment they run in, which decides who reads its report: each table's environment its
// publisher, or the one environment of the room's tables every user.
struct Validation {
    void (*add_nodes)(AbMediaCompilerV2& compiler, std::string_view table,
                      const validation_config::ValidationConfig& config, bool drop_invalid_rows);
    validation::frame::Environment environment;
};

struct Graph {
    std::string_view archive;  // the package zt_media_dav
    Scripts scripts;
    Validation validation;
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

// The validation of a table by BUILDER (validation::vN::add_nodes_for_validation): its data set
// written as Parquet, with the switch that drops invalid rows (a builder that would drop either
// does not compile).
template <const auto& Builder>
inline constexpr Validation validate_with{
    [](AbMediaCompilerV2& c, std::string_view table, const validation_config::ValidationConfig& config,
       bool drop_invalid_rows) {
        constexpr validation::frame::Options required{.write_parquet = true, .drop_invalid_rows = true};
        validation::validate_with<Builder, required>(
            c.elements, media::table_validation(c, table, config, {true, false, drop_invalid_rows}));
    },
    Builder.version.environment,
};

// The data room of RECORD, compiled with GRAPH. Throws error::CompileError.
media::Room compile(const Graph& graph, const ComputeFields& record, const Features& features);

}  // namespace zrc::ab_media::env_graph
