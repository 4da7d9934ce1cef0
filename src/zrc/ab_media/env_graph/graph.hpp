#pragma once
// The compute graph of Audience Builder rooms from computation version v2 on: every Python
// computation runs in the room's own virtual environment "zt_media_dav_python", the four uploaded
// tables reach the computations only through their validated outputs, and the embeddings alone
// are ingested. The compile state, the participants and the role checks are those of media
// insights rooms (media::Compiler); this adds the environment's container
// primitive, the node builders and the graph with its grants.
//
// A version is a Graph value: its package archive, the asset of each worker script and the
// validation builder of its tables. Computation versions v2 and v3 run it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "zrc/format_types/format_types.hpp"
#include "zrc/ab_media/shared/scripts.hpp"
#include "zrc/media/compiler.hpp"
#include "zrc/media/version.hpp"
#include "zrc/validation/builders.hpp"
#include "zrc/validation_config/validation_config.hpp"

namespace zrc::ab_media::env_graph {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace cc = kelvo_container_worker_api::proto::compute_container;
using media::ComputeFields;
using media::ContainerNode;
using media::Features;

// The room's Python environment, and the pinned requirements it is created from.
inline constexpr std::string_view ENVIRONMENT = "zt_media_dav_python";
std::string_view environment_requirements();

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

// The compile state of one room: media insights' state with the graph's assets, the room's
// environment and the Audience Builder node builders. Every builder appends its script node, the
// script's environment activation node and the container, in this order.
class AbMediaCompilerV2 : public media::Compiler {
public:
    AbMediaCompilerV2(const ComputeFields& record, const Features& features, const Graph& graph);

    const Graph& graph;

    // A container that runs its script in the room's environment: the script's activation node,
    // then the container, which also mounts the packed environment and the activation script.
    // Throws CompileError "Unable to get file name" when the script path names no file.
    void add_container_node(ContainerNode node);
    // The request parameters "generate_audience.json" and "lal_audience.json".
    void add_parameter_nodes();

    void add_ingestion_node();  // ingest_embeddings
    void add_compute_insights_node();
    void add_prepare_user_data_node();
    void add_score_users_node();
    void add_score_users_for_model_evaluation();
    void add_compute_estimate_audience_size_for_advertiser();
    void add_compute_estimate_audience_size_for_advertiser_lal();
    void add_compute_estimate_audience_size_for_publisher();
    void add_compute_estimate_audience_size_for_publisher_lal();
    void add_compute_lookalike_audience_statistics();
    void add_create_audience_user_list_node();
    void add_create_audience_user_list_lal_node();
    void add_run_create_audience_user_list_node();
    void add_run_create_audience_user_list_lal_node();
    void add_get_audience_user_list_node();
    void add_get_audience_user_list_lal_node();
    void add_get_audience_user_list_for_advertiser_node();
    void add_get_audience_user_list_for_advertiser_lal_node();
    void add_get_audiences_nodes();  // for the advertiser, then for the publisher
    void add_retrieve_model_quality_report();

    // Every element of the room but its participants, and the role permission lists.
    void add_compute_nodes();

private:
    // The script node NAME + "_script.py", holding the script of NAME, and a container at
    // "/input/run.py" over MOUNTS, after the script's own mount point.
    void add_script_node(std::string_view name, std::vector<cc::MountPoint> mounts, std::string_view entry = "run.py");
    // The user list NAME of a lookalike audience.
    void add_lookalike_list(std::string_view name);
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

// The validation rules of the advertiser's audiences table: media insights' two columns, unique
// as a pair.
validation_config::ValidationConfig advertiser_validation_config(format_types::v0::FormatType matching_id_format);

}  // namespace zrc::ab_media::env_graph
