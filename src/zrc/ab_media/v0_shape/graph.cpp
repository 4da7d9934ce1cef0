#include "zrc/ab_media/v0_shape/graph.hpp"

#include <string>
#include <utility>
#include <vector>

#include "zrc/ab_media/shared/computations.hpp"
#include "zrc/ab_media/shared/config.hpp"
#include "zrc/error/error.hpp"
#include "zrc/validation/builders.hpp"

namespace zrc::ab_media::v0_shape {

namespace fn = feature_name;
using mi::archive_mount;
using mi::own_mount;

namespace {

constexpr std::string_view CONFIG_FILE = "config.json";

cc::MountPoint config_mount() { return own_mount(CONFIG_FILE); }

}  // namespace

// ---- the state and its switches ----------------------------------------------------------------

AbMediaCompiler::AbMediaCompiler(const ComputeFields& record, const Features& features, const Graph& graph)
    : mi::Compiler(record, features), version(graph) {
    config_file = CONFIG_FILE;
}

bool AbMediaCompiler::enable_model_performance_evaluation(const Features& f) { return shared::Switches(f).model_evaluation; }
bool AbMediaCompiler::enable_debug_mode(const Features& f) { return shared::Switches(f).debug; }
bool AbMediaCompiler::enable_insights(const Features& f) { return shared::Switches(f).insights; }
bool AbMediaCompiler::enable_remarketing(const Features& f) { return shared::Switches(f).remarketing; }
bool AbMediaCompiler::enable_lookalike_audiences(const Features& f) { return shared::Switches(f).lookalike; }
bool AbMediaCompiler::enable_ruled_based_audiences(const Features& f) { return shared::Switches(f).rule_based; }

// ---- the computations --------------------------------------------------------------------------

// No Python computation of v0 and v1 asks for more than the worker's default resources.
void AbMediaCompiler::computation(std::string_view name, std::vector<cc::MountPoint> inputs,
                                  std::string_view script_mount) {
    add_computation(name, shared::script_of(version.scripts, name), std::move(inputs), true, script_mount);
}

// ---- the graph ---------------------------------------------------------------------------------

void AbMediaCompiler::add_compute_nodes() {
    const shared::Switches on(features);
    const auto ingest = [&](std::string_view name, std::string_view input, bool validated) {
        add_ingestion_node(name, version.scripts.asset(name), input, validated, true);
    };

    add_static_node(std::string(CONFIG_FILE), shared::AbMediaConfigV0::of_room(record.modelEvaluation, features).to_json());
    add_asset_node("zt_media_dav", version.archive);
    add_attestation_specifications();

    // Hashed matching ids are validated as hashes, whatever their format was before hashing.
    const auto format =
        record.hashMatchingIdWith ? format_types::v0::FormatType::HASH_SHA256_HEX : record.matchingIdFormat;
    add_leaf("audiences", true, true);
    version.validate(*this, "audiences", mi::advertiser_validation_config(format));
    add_leaf("matching", true, true);
    add_leaf("segments", false, true);
    add_leaf("demographics", false, true);
    add_leaf("embeddings", false, true);
    add_leaf("audiences.json", false, false);

    ingest("ingest_demographics", "demographics", false);
    ingest("ingest_segments", "segments", false);
    ingest("ingest_embeddings", "embeddings", false);
    ingest("ingest_audiences", "audiences", true);
    // The matching table is ingested against the audiences.
    add_asset_node("ingest_matching_script", version.scripts.asset("ingest_matching"));
    add_container_node({
        .name = "ingest_matching",
        .script_path = "/input/ingest.py",
        .mount_points = {{"ingest.py", "ingest_matching_script"}, own_mount("ingest_audiences"), own_mount("matching"),
                         archive_mount(), config_mount()},
        .skip_resource_settings = true,
    });
    add_report_node();

    shared::add_computations(*this, on, shared::Tables::ingested,
                             [&](std::string_view name, std::vector<cc::MountPoint> inputs, std::string_view file) {
                                 computation(name, std::move(inputs), file);
                             });

    if (on.debug) add_debug_companions(shared::PARTICIPANTS);
    shared::add_grants(*this, on, {shared::Tables::ingested, shared::AudiencesReport::owner});
    add_authentication_method();
}

mi::Room compile(const Graph& graph, const ComputeFields& record, const Features& features) {
    AbMediaCompiler c(record, features, graph);
    c.add_compute_nodes();
    return std::move(c).finish(shared::has_feature(features, fn::DATA_PARTNER));
}

}  // namespace zrc::ab_media::v0_shape
