#include "zrc/data_lab/v7_shape/graph.hpp"

#include <optional>
#include <utility>

#include "messages/container_worker/container_worker.hpp"
#include "text/concat.hpp"
#include "zrc/data_lab/shared/config.hpp"
#include "zrc/media/table_configs.hpp"
#include "zrc/media/version.hpp"
#include "zrc/validation/builders.hpp"

namespace zrc::data_lab::v7_shape {

namespace cc = shared::cc;
using shared::node::ARCHIVE;
using shared::node::CONFIG;
using shared::node::STATISTICS;
using shared::node::STATISTICS_SCRIPT;

namespace {

constexpr std::string_view ENVIRONMENT_ID = "__data_lab_python_env";
constexpr std::string_view API_ARCHIVE = "zt_media_dav_api";
constexpr std::string_view SCRIPT_NAME = "publisher_data_statistics.py";

using text::concat;

cc::MountPoint mount(std::string_view name, std::string_view node) { return {std::string(name), std::string(node)}; }

// A dataset of the lab: its name is its leaf, the prefix of its validation nodes and its mount.
struct Dataset {
    std::string_view name;
    bool drop_invalid_rows;
    validation_config::ValidationConfig config;
};

std::optional<shared::DataLabDatasetConfigV0> path_of(std::string_view dataset, bool there) {
    if (!there) return std::nullopt;
    return shared::DataLabDatasetConfigV0{concat(concat("/input/", dataset), "/dataset.parquet")};
}

// "publisher_data_statistics": the statistics script over the validated DATASETS, in the data
// lab's environment when the version has one, else by the worker's python3.
void add_statistics_node(shared::Compiler& c, const Graph& graph, const std::vector<std::string_view>& datasets) {
    std::vector<cc::MountPoint> mounts{mount(SCRIPT_NAME, STATISTICS_SCRIPT), mount("datalab_config.json", CONFIG),
                                       mount("zt_media_dav.tar.gz", ARCHIVE)};
    if (!graph.api_archive.empty()) mounts.push_back(mount("zt_media_dav_api.tar.gz", API_ARCHIVE));
    for (std::string_view d : datasets) mounts.push_back(mount(d, concat(d, "_validation")));

    if (graph.environment_requirements.empty()) {
        // The node waits for every dataset's validation check too, so that it never reads a
        // table whose validation failed.
        std::vector<std::string> dependencies{std::string(CONFIG), std::string(STATISTICS_SCRIPT), std::string(ARCHIVE)};
        for (std::string_view d : datasets) dependencies.push_back(concat(d, "_validation"));
        for (std::string_view d : datasets) dependencies.push_back(concat(d, "_validation_check"));
        c.add_container_node(STATISTICS, concat("/input/", SCRIPT_NAME), std::move(mounts), dependencies);
        return;
    }
    // The command adds the environment's mounts, which the node depends on too.
    std::vector<std::string> command = python_env::get_python_command(ENVIRONMENT_ID, ENVIRONMENT_ID, SCRIPT_NAME, mounts);
    std::vector<std::string> dependencies;
    dependencies.reserve(mounts.size());
    for (const cc::MountPoint& m : mounts) dependencies.push_back(m.dependency);
    c.add_container(STATISTICS,
                    cc::StaticImage{
                        .command = std::move(command),
                        .mount_points = std::move(mounts),
                        .output_path = "/output",
                        .enable_logs_on_error = true,
                        .enable_logs_on_success = true,
                    },
                    dependencies);
}

}  // namespace

std::string shared_validation_env_report_id(std::string_view) { return validation::common::get_validation_env_report_id(); }

void add_common_nodes(shared::Compiler& c, const Graph& graph) {
    const bool force_spark = c.has_feature("FORCE_SPARK_VALIDATION");
    const bool drop_invalid_rows = c.has_feature("DROP_INVALID_ROWS");
    c.add_attestation_specifications();

    const shared::ComputeFields& compute = c.compute;
    const bool segments = c.provides_dataset("SEGMENTS_DATA");
    const bool demographics = c.provides_dataset("DEMOGRAPHICS_DATA");
    const bool embeddings = c.provides_dataset("EMBEDDINGS_DATA");
    std::vector<Dataset> datasets;
    datasets.push_back({"matching", drop_invalid_rows,
                        media::matching_validation_config(compute.matchingIdFormat, compute.matchingIdHashingAlgorithm)});
    if (segments) datasets.push_back({"segments", drop_invalid_rows, media::segments_validation_config()});
    if (demographics) datasets.push_back({"demographics", drop_invalid_rows, media::demographics_validation_config()});
    // Embeddings are validated as uploaded: a row with a missing value is not dropped.
    if (embeddings) datasets.push_back({"embeddings", false, graph.embeddings_config(compute.numEmbeddings)});

    std::vector<std::string_view> validated;
    for (const Dataset& d : datasets) {
        c.add_leaf(d.name);
        graph.validate(c.elements,
                       media::table_validation(c, d.name, d.config, {true, force_spark, d.drop_invalid_rows}));
        validated.push_back(d.name);
        const std::string report = graph.validation_env_report_id(d.name);
        const std::string check = concat(d.name, "_validation_check");
        const std::string validation_report = concat(d.name, "_validation_report");
        const std::string log = concat(d.name, "_validation_log");
        c.allow_leaf(d.name);
        c.allow_compute({report, check, validation_report, log});
    }

    c.add_asset_node(STATISTICS_SCRIPT, graph.script);
    c.add_static_node(CONFIG,
                      shared::DataLabConfigV1{*path_of("matching", true), path_of("segments", segments),
                                              path_of("demographics", demographics), path_of("embeddings", embeddings)}
                          .to_json());

    add_statistics_node(c, graph, validated);
    c.allow_compute({STATISTICS});
    if (!graph.environment_requirements.empty()) {
        const std::string report = python_env::get_env_report_id(ENVIRONMENT_ID);
        c.allow_compute({report});
    }
    c.allow_room();
    c.add_authentication_method();
}

Room compile(const shared::ComputeFields& compute, FeatureSet features, const feature::Requirements& provides,
             const Graph& graph) {
    shared::Compiler c(compute, std::move(features), provides);
    if (!graph.environment_requirements.empty()) {
        const python_env::Specification driver{c.driver_attestation_id, c.driver_worker_protocol};
        python_env::add_python_env_creation(ENVIRONMENT_ID, c.elements, graph.environment_requirements, driver,
                                            {c.python_attestation_id, c.python_worker_protocol});
        python_env::add_python_env_activation(ENVIRONMENT_ID, c.elements, driver);
    }
    c.add_asset_node(ARCHIVE, graph.archive);
    if (!graph.api_archive.empty()) c.add_asset_node(API_ARCHIVE, graph.api_archive);
    add_common_nodes(c, graph);
    return std::move(c).finish();
}

}  // namespace zrc::data_lab::v7_shape
