#include "zrc/ab_media/lab_rules_graph/graph.hpp"

#include <array>
#include <span>
#include <utility>

#include "text/concat.hpp"
#include "zrc/ab_media/shared/features.hpp"
#include "zrc/ab_media/shared/config.hpp"
#include "zrc/assets.hpp"
#include "zrc/error/error.hpp"
#include "zrc/media/validation_configs.hpp"
#include "zrc/python_env/python_env.hpp"

namespace zrc::ab_media::lab_rules_graph {

namespace {

using error::CompileError;
using media::Grant;
using media::Roles;
namespace P = media::P;

constexpr Roles ADVERTISER = media::ADVERTISER;
constexpr Roles PUBLISHER = media::PUBLISHER;
constexpr Roles OBSERVER = media::OBSERVER;
constexpr Roles AGENCY = media::AGENCY;
constexpr Roles DATA_PARTNER = media::DATA_PARTNER;
constexpr Roles SERVICE = media::SERVICE;
constexpr Roles PARTICIPANTS = ADVERTISER | PUBLISHER | OBSERVER | AGENCY | DATA_PARTNER;

namespace feature {
using namespace shared::feature_name;
constexpr std::string_view LOOKALIKE = LOOKALIKE_AUDIENCES;
constexpr std::string_view RULE_BASED = RULE_BASED_AUDIENCES;
constexpr std::string_view MODEL_EVALUATION = MODEL_PERFORMANCE_EVALUATION;
constexpr std::string_view DOWNLOAD = ADVERTISER_AUDIENCE_DOWNLOAD;
}  // namespace feature

// The four tables that are validated before any computation reads them, in the room's order.
constexpr std::array<std::string_view, 4> VALIDATED_LEAVES = {"audiences", "matching", "segments", "demographics"};

using text::concat;

cc::MountPoint mount(std::string_view path, std::string_view node) { return {std::string(path), std::string(node)}; }
cc::MountPoint own(std::string_view node) { return mount(node, node); }
cc::MountPoint validated(std::string_view path, std::string_view leaf) { return mount(path, concat(leaf, "_validation")); }
cc::MountPoint archive() { return mount("zt_media_dav.tar.gz", "zt_media_dav"); }
cc::MountPoint config() { return own("config.json"); }

// Running a computation and reading its result.
void run(std::vector<Grant>& grants, std::string_view node, Roles roles) {
    grants.push_back({P::execute_compute(node), roles});
    grants.push_back({P::retrieve_compute_result(node), roles});
}

// The last component of PATH ("run.py" of "/input/run.py"); a path ending in "..", or in no
// name at all, has none.
std::string_view file_name(std::string_view path) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "..") throw CompileError("Unable to get file name");
    return name;
}

validation_config::ValidationConfig table(std::vector<validation_config::v0::ColumnValidationV0> columns,
                                          std::vector<std::uint64_t> unique_key) {
    return validation_config::v0::ValidationConfigV0{
        .columns = std::move(columns),
        .table = validation_config::v0::TableValidationV0{
            .uniqueness = validation_config::v0::UniquenessValidationRule{
                {validation_config::v0::ColumnTuple{std::move(unique_key)}}}},
    };
}

validation_config::v0::ColumnValidationV0 column(std::string name, format_types::v0::FormatType format,
                                                  bool allow_null = false) {
    return {.name = std::move(name), .formatType = format, .allowNull = allow_null};
}

constexpr auto STRING = format_types::v0::FormatType::STRING;

// ---- the computations ---------------------------------------------------------------------------

void add_lookalike_computations(Compiler& c) {
    const auto demographics = validated("ingest_demographics", "demographics");
    const auto segments = validated("ingest_segments", "segments");
    c.add_script_computation("prepare_user_data",
                             {demographics, segments, own("ingest_embeddings"), own("compute_relevant_users"),
                              validated("ingest_matching", "matching"), own("compute_overlap"), archive(), config()});
    c.add_script_computation("score_users",
                             {own("create_audience_user_list"), own("prepare_user_data"), archive(), config()});
    c.add_script_computation("score_users_for_model_evaluation",
                             {own("compute_overlap"), own("prepare_user_data"), archive()});
    c.add_script_computation(
        "estimate_audience_size_for_advertiser_lal",
        {own("create_audience_user_list_lal"), own("audiences.json"), own("lal_audience.json"), archive(), config()});
    c.add_script_computation(
        "estimate_audience_size_for_publisher_lal",
        {own("create_audience_user_list_lal"), own("audiences.json"), own("lal_audience.json"), archive(), config()});
    c.add_script_computation("get_lookalike_audience_statistics_id",
                             {own("score_users"), own("generate_audience.json"), archive(), config()});
    // The lookalike lists of a room that also has its own audiences mount the overlap as well.
    const bool overlap = c.has(feature::REMARKETING) || c.has(feature::RULE_BASED);
    auto lal_list = [&](std::string_view name) {
        std::vector<cc::MountPoint> mounts = {own("audiences.json"), own("lal_audience.json"),
                                              own("create_audience_user_list_lal"), archive(), config()};
        if (overlap) mounts.push_back(own("compute_overlap"));
        c.add_script_computation(name, std::move(mounts));
    };
    lal_list("get_audience_user_list_for_publisher_lal");
    c.add_script_computation("create_audience_user_list_lal",
                             {own("score_users"), demographics, segments, own("lal_audience.json"),
                              own("compute_relevant_users"), own("compute_overlap"), archive(), config()});
    c.add_script_computation("run_create_audience_user_list_lal", {own("create_audience_user_list_lal")});
    if (c.has(feature::DOWNLOAD)) {
        lal_list("get_audience_user_list_for_advertiser_lal");
    }
}

void add_audience_computations(Compiler& c) {
    c.add_parameter("generate_audience.json");
    c.add_parameter("lal_audience.json");
    c.add_script_computation("get_audiences_for_advertiser",
                             {own("audiences.json"), own("compute_overlap"), config(), archive()});
    c.add_script_computation("get_audiences_for_publisher", {own("audiences.json"), config(), archive()}, "view.py");
    auto list = [&](std::string_view name) {
        c.add_script_computation(name, {own("generate_audience.json"), own("audiences.json"),
                                        own("create_audience_user_list"), archive(), config()});
    };
    list("get_audience_user_list_for_publisher");
    c.add_script_computation(
        "create_audience_user_list",
        {own("compute_overlap"), validated("ingest_matching", "matching"),
         validated("ingest_demographics", "demographics"), validated("ingest_segments", "segments"),
         own("ingest_embeddings"), archive(), own("generate_audience.json"), own("compute_relevant_users"), config()});
    c.add_script_computation("run_create_audience_user_list", {own("create_audience_user_list")});
    for (const std::string_view name :
         {"estimate_audience_size_for_advertiser", "estimate_audience_size_for_publisher"}) {
        c.add_script_computation(name, {own("create_audience_user_list"), own("audiences.json"),
                                        own("generate_audience.json"), archive(), config()});
    }
    if (c.has(feature::DOWNLOAD)) list("get_audience_user_list_for_advertiser");
}

// The permissions that do not depend on debug mode, after the computations.
void add_node_permissions(Compiler& c) {
    const bool download = c.has(feature::DOWNLOAD);
    const bool lookalike = c.has(feature::LOOKALIKE);
    const bool audiences = lookalike || c.has(feature::REMARKETING) || c.has(feature::RULE_BASED);
    std::vector<Grant> g;
    g.push_back({dr::Permission{dr::RetrieveDataRoomPermission{}}, PARTICIPANTS});
    g.push_back({dr::Permission{dr::UpdateDataRoomStatusPermission{}}, ADVERTISER | PUBLISHER | AGENCY});
    g.push_back({dr::Permission{dr::RetrievePublishedDatasetsPermission{}}, PARTICIPANTS});
    run(g, "compute_overlap_statistics", PARTICIPANTS);
    for (std::string_view leaf : {"matching", "segments", "demographics"}) {
        g.push_back({P::leaf_crud(leaf), PUBLISHER});
        run(g, validation::common::get_validation_report_id(leaf), PUBLISHER);
    }
    g.push_back({P::leaf_crud("embeddings"), PUBLISHER});
    g.push_back({dr::Permission{dr::RetrieveAuditLogPermission{}}, PARTICIPANTS});
    run(g, validation::common::get_validation_env_report_id(), PARTICIPANTS);
    c.add_permissions(g);

    g = {{dr::Permission{dr::ExecuteDevelopmentComputePermission{}},
          download ? Roles(ADVERTISER | PUBLISHER | AGENCY) : PUBLISHER}};
    c.add_permissions(g);

    // The advertiser publishes its audiences, unless a data partner does it for the room.
    const Roles audiences_owner = c.has(feature::DATA_PARTNER) ? DATA_PARTNER : ADVERTISER;
    g.clear();
    run(g, validation::common::get_validation_report_id("audiences"), audiences_owner);
    g.push_back({P::leaf_crud("audiences"), audiences_owner});
    c.add_permissions(g);

    if (c.has(feature::INSIGHTS)) {
        g = {{P::execute_compute("compute_insights"), PARTICIPANTS},
             {P::retrieve_compute_result("compute_insights"), ADVERTISER | PUBLISHER | OBSERVER | AGENCY}};
        c.add_permissions(g);
    }
    if (lookalike) {
        g.clear();
        run(g, "run_create_audience_user_list_lal", ADVERTISER | AGENCY);
        run(g, "estimate_audience_size_for_publisher_lal", PUBLISHER);
        run(g, "estimate_audience_size_for_advertiser_lal", ADVERTISER | OBSERVER | AGENCY);
        run(g, "get_audience_user_list_for_publisher_lal", PUBLISHER);
        run(g, "get_lookalike_audience_statistics_id", ADVERTISER | PUBLISHER | AGENCY);
        c.add_permissions(g);
        if (download) {
            g.clear();
            run(g, "get_audience_user_list_for_advertiser_lal", ADVERTISER | AGENCY);
            c.add_permissions(g);
        }
    }
    if (audiences) {
        g.clear();
        run(g, "get_audiences_for_publisher", PUBLISHER);
        run(g, "get_audience_user_list_for_publisher", PUBLISHER);
        run(g, "estimate_audience_size_for_publisher", PUBLISHER);
        g.push_back({P::execute_compute("get_audiences_for_advertiser"), ADVERTISER | OBSERVER | AGENCY | DATA_PARTNER});
        g.push_back({P::retrieve_compute_result("get_audiences_for_advertiser"), ADVERTISER | OBSERVER | AGENCY});
        g.push_back({P::leaf_crud("audiences.json"), ADVERTISER | AGENCY});
        run(g, "run_create_audience_user_list", ADVERTISER | AGENCY);
        run(g, "estimate_audience_size_for_advertiser", ADVERTISER | OBSERVER | AGENCY);
        run(g, "get_data_attributes", ADVERTISER | AGENCY);
        c.add_permissions(g);
        if (download) {
            g.clear();
            run(g, "get_audience_user_list_for_advertiser", ADVERTISER | AGENCY);
            c.add_permissions(g);
        }
    }
    if (lookalike && c.has(feature::MODEL_EVALUATION)) {
        // The platform's model quality service reads the report; in debug mode the participants may too.
        const Roles roles = c.has(feature::DEBUG_MODE) ? Roles(PARTICIPANTS | SERVICE) : SERVICE;
        g.clear();
        run(g, "retrieve_model_quality_report", roles);
        g.push_back({dr::Permission{dr::RetrieveDataRoomPermission{}}, roles});
        g.push_back({dr::Permission{dr::RetrievePublishedDatasetsPermission{}}, roles});
        c.add_permissions(g);
    }
}

}  // namespace

// Kept as the environment was pinned: its comments are part of the requirements file.
const std::string_view PYTHON_REQUIREMENTS =
    "# Last version that works with typing_extensions v4.7.1.\n"
    "# With version 30.1.0 or later they start importinv ReadOnly from typing_extensions\n"
    "# which does not exist in v4.7.1\n"
    "howso-engine==30.0.8";

Compiler::Compiler(const Graph& g, const ComputeFields& record, const Features& features)
    : media::Compiler(record, features), graph(g) {}

void Compiler::add_python_node(PythonNode node) {
    python_env::add_python_env_activation(node.name, elements, {driver_attestation_id, driver_worker_protocol});
    const std::vector<std::string> command =
        python_env::get_python_command(PYTHON_ENVIRONMENT, node.name, file_name(node.script_path), node.mount_points);
    std::vector<std::string> dependencies;
    dependencies.reserve(node.mount_points.size());
    for (const cc::MountPoint& m : node.mount_points) dependencies.push_back(m.dependency);
    container_nodes.emplace_back(node.name);
    const bool debug = has(feature::DEBUG_MODE);
    add_plain_container(std::string(node.name),
                        cc::StaticImage{
                            .command = command,
                            .mount_points = std::move(node.mount_points),
                            .output_path = "/output",
                            .enable_logs_on_error = debug,
                            .enable_logs_on_success = debug,
                        },
                        std::move(dependencies));
}

void Compiler::add_script_computation(std::string_view name, std::vector<cc::MountPoint> mounts, std::string_view file,
                                      std::string_view suffix) {
    std::string script_node = concat(name, suffix);
    add_asset_node(script_node, shared::script_of(graph.scripts, name));
    mounts.insert(mounts.begin(), mount(file, script_node));
    add_python_node({name, concat("/input/", file), std::move(mounts)});
}

void Compiler::add_compute_nodes() {
    add_static_node("config.json", shared::AbMediaConfigV0::of_room(record.modelEvaluation, features).to_json());
    python_env::add_python_env_creation(PYTHON_ENVIRONMENT, elements, PYTHON_REQUIREMENTS,
                                        {driver_attestation_id, driver_worker_protocol},
                                        {python_attestation_id, python_worker_protocol});
    add_asset_node("zt_media_dav", graph.archive);
    add_attestation_specifications();

    // Hashed matching ids are hex digests, whatever their format before hashing.
    const auto format = record.hashMatchingIdWith ? format_types::v0::FormatType::HASH_SHA256_HEX : record.matchingIdFormat;
    const validation_config::ValidationConfig configs[] = {advertiser_validation_config(format),
                                                           media::matching_validation_config(format, std::nullopt),
                                                           media::segments_validation_config(),
                                                           media::demographics_validation_config()};
    const bool drop_invalid_rows = has(feature::DROP_INVALID_ROWS);
    for (std::size_t i = 0; i < VALIDATED_LEAVES.size(); ++i) {
        const std::string_view leaf = VALIDATED_LEAVES[i];
        add_leaf(std::string(leaf), i < 2, true);
        graph.validate(elements, leaf, leaf, configs[i], driver_attestation_id, driver_worker_protocol,
                       python_attestation_id, python_worker_protocol, true, false, drop_invalid_rows);
    }
    add_leaf("embeddings", false, true);
    add_leaf("audiences.json", false, false);

    add_script_computation("ingest_embeddings", {own("embeddings"), archive(), config()}, "ingest.py", "_script");
    add_script_computation("compute_relevant_users",
                           {own("ingest_embeddings"), validated("ingest_segments", "segments"),
                            validated("ingest_matching", "matching"), archive()});
    add_script_computation("compute_overlap", {validated("ingest_matching", "matching"),
                                               validated("ingest_audiences", "audiences"), archive()});
    add_script_computation("compute_overlap_statistics", {own("compute_overlap"), archive(), config()});
    add_script_computation("get_data_attributes", {validated("ingest_demographics", "demographics"),
                                                   validated("ingest_segments", "segments"), archive(), config()});
    std::vector<Grant> env_report;
    run(env_report, python_env::get_env_report_id(PYTHON_ENVIRONMENT), PARTICIPANTS | SERVICE);
    add_permissions(env_report);

    const bool lookalike = has(feature::LOOKALIKE);
    if (lookalike) add_lookalike_computations(*this);
    if (has(feature::INSIGHTS)) {
        add_script_computation("compute_insights", {own("compute_relevant_users"), own("compute_overlap"),
                                                    validated("ingest_matching", "matching"),
                                                    validated("ingest_demographics", "demographics"),
                                                    validated("ingest_segments", "segments"), archive(), config()});
    }
    if (lookalike || has(feature::REMARKETING) || has(feature::RULE_BASED)) add_audience_computations(*this);
    if (lookalike && has(feature::MODEL_EVALUATION)) {
        add_script_computation("retrieve_model_quality_report", {own("score_users_for_model_evaluation"), archive()});
    }

    if (has(feature::DEBUG_MODE)) {
        add_debug_companions(PARTICIPANTS);
        std::vector<Grant> g;
        for (std::string_view leaf : VALIDATED_LEAVES) {
            run(g, concat(leaf, "_validation"), PARTICIPANTS);
            run(g, concat(leaf, "_validation_log"), PARTICIPANTS);
        }
        add_permissions(g);
    }
    add_node_permissions(*this);
    add_authentication_method();
}

media::Room compile(const Graph& graph, const ComputeFields& record, const Features& features) {
    Compiler c(graph, record, features);
    c.add_compute_nodes();
    const bool data_partners = c.has(feature::DATA_PARTNER);
    return std::move(c).finish(data_partners);
}

validation_config::ValidationConfig advertiser_validation_config(format_types::v0::FormatType matching_id_format) {
    return table({column("matching_id", matching_id_format), column("audience_type", STRING)}, {0, 1});
}

}  // namespace zrc::ab_media::lab_rules_graph
