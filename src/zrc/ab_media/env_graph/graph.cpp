#include "zrc/ab_media/env_graph/graph.hpp"

#include <string>
#include <utility>
#include <vector>

#include "text/concat.hpp"
#include "zrc/ab_media/shared/config.hpp"
#include "zrc/ab_media/shared/features.hpp"
#include "zrc/error/error.hpp"
#include "zrc/media/validation_configs.hpp"
#include "zrc/python_env/python_env.hpp"
#include "zrc/validation/builders.hpp"

namespace zrc::ab_media::env_graph {

namespace fn = shared::feature_name;
namespace P = media::P;
using media::Grant;
using media::Roles;
using validation_config::ValidationConfig;
using validation_config::v0::ColumnTuple;
using validation_config::v0::UniquenessValidationRule;
using validation_config::v0::ValidationConfigV0;
using format_types::v0::FormatType;

namespace {

constexpr Roles A = media::ADVERTISER, Pu = media::PUBLISHER,
                O = media::OBSERVER, G = media::AGENCY,
                D = media::DATA_PARTNER, S = media::SERVICE;
constexpr Roles USERS = A | Pu | O | G | D;

constexpr std::string_view CONFIG = "config.json";
constexpr std::string_view ARCHIVE = "zt_media_dav";
constexpr std::string_view GENERATE_AUDIENCE = "generate_audience.json";
constexpr std::string_view LAL_AUDIENCE = "lal_audience.json";
constexpr std::string_view AUDIENCES_JSON = "audiences.json";

// The tables that are validated, in the order of their leaves.
constexpr std::string_view TABLES[] = {"audiences", "matching", "segments", "demographics"};

using text::concat;

cc::MountPoint mount(std::string_view node) { return {std::string(node), std::string(node)}; }
cc::MountPoint mount(std::string_view path, std::string_view node) { return {std::string(path), std::string(node)}; }
cc::MountPoint archive() { return mount("zt_media_dav.tar.gz", ARCHIVE); }
cc::MountPoint config() { return mount(CONFIG); }
// A table as its validation outputs it, under the path of the ingestion that v0 and v1 rooms ran.
cc::MountPoint validated(std::string_view table) { return mount(concat("ingest_", table), concat(table, "_validation")); }

// The last component of PATH, as a path library names a file: repeated and trailing separators
// and "." components do not count; a path that ends in ".." or names nothing has no file name.
std::string_view file_name(std::string_view path) {
    std::string_view last;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty() && part != ".") last = part;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    if (last.empty() || last == "..") throw error::CompileError("Unable to get file name");
    return last;
}

// Running NODE and reading its result.
void both(std::string_view node, Roles roles, std::vector<Grant>& out) {
    out.push_back({P::execute_compute(node), roles});
    out.push_back({P::retrieve_compute_result(node), roles});
}

}  // namespace

std::string_view environment_requirements() {
    return "# Last version that works with typing_extensions v4.7.1.\n"
           "# With version 30.1.0 or later they start importinv ReadOnly from typing_extensions\n"
           "# which does not exist in v4.7.1\n"
           "howso-engine==30.0.8";
}

AbMediaCompilerV2::AbMediaCompilerV2(const ComputeFields& record, const Features& features, const Graph& g)
    : Compiler(record, features), graph(g) {}

void AbMediaCompilerV2::add_container_node(ContainerNode node) {
    python_env::add_python_env_activation(node.name, elements, {driver_attestation_id, driver_worker_protocol});
    const std::string_view script = file_name(node.script_path);
    std::vector<std::string> command = python_env::get_python_command(ENVIRONMENT, node.name, script, node.mount_points);
    Compiler::add_container_node(std::move(node), std::move(command));
}

void AbMediaCompilerV2::add_parameter_nodes() {
    add_parameter(std::string(GENERATE_AUDIENCE));
    add_parameter(std::string(LAL_AUDIENCE));
}

void AbMediaCompilerV2::add_script_node(std::string_view name, std::vector<cc::MountPoint> mounts,
                                        std::string_view entry) {
    const std::string script_node = concat(name, entry == "ingest.py" ? "_script" : "_script.py");
    add_asset_node(script_node, shared::script_of(graph.scripts, name));
    mounts.insert(mounts.begin(), mount(entry, script_node));
    const std::string script_path = concat("/input/", entry);
    add_container_node(ContainerNode{
        .name = name,
        .script_path = script_path,
        .mount_points = std::move(mounts),
        .skip_resource_settings = true,
    });
}

void AbMediaCompilerV2::add_ingestion_node() {
    add_script_node("ingest_embeddings", {mount("embeddings"), archive(), config()}, "ingest.py");
}

void AbMediaCompilerV2::add_compute_insights_node() {
    add_script_node("compute_insights",
                    {mount("compute_relevant_users"), mount("compute_overlap"), validated("matching"),
                     validated("demographics"), validated("segments"), archive(), config()});
}

void AbMediaCompilerV2::add_prepare_user_data_node() {
    add_script_node("prepare_user_data", {validated("demographics"), validated("segments"), mount("ingest_embeddings"),
                                          mount("compute_relevant_users"), validated("matching"),
                                          mount("compute_overlap"), archive(), config()});
}

void AbMediaCompilerV2::add_score_users_node() {
    add_script_node("score_users",
                    {mount("create_audience_user_list"), mount("prepare_user_data"), archive(), config()});
}

void AbMediaCompilerV2::add_score_users_for_model_evaluation() {
    add_script_node("score_users_for_model_evaluation",
                    {mount("compute_overlap"), mount("prepare_user_data"), archive()});
}

void AbMediaCompilerV2::add_compute_estimate_audience_size_for_advertiser() {
    add_script_node("estimate_audience_size_for_advertiser", {mount("create_audience_user_list"), mount(AUDIENCES_JSON),
                                                              mount(GENERATE_AUDIENCE), archive(), config()});
}

void AbMediaCompilerV2::add_compute_estimate_audience_size_for_advertiser_lal() {
    add_script_node(
        "estimate_audience_size_for_advertiser_lal",
        {mount("create_audience_user_list_lal"), mount(AUDIENCES_JSON), mount(LAL_AUDIENCE), archive(), config()});
}

void AbMediaCompilerV2::add_compute_estimate_audience_size_for_publisher() {
    add_script_node("estimate_audience_size_for_publisher", {mount("create_audience_user_list"), mount(AUDIENCES_JSON),
                                                             mount(GENERATE_AUDIENCE), archive(), config()});
}

void AbMediaCompilerV2::add_compute_estimate_audience_size_for_publisher_lal() {
    add_script_node(
        "estimate_audience_size_for_publisher_lal",
        {mount("create_audience_user_list_lal"), mount(AUDIENCES_JSON), mount(LAL_AUDIENCE), archive(), config()});
}

void AbMediaCompilerV2::add_compute_lookalike_audience_statistics() {
    add_script_node("get_lookalike_audience_statistics_id",
                    {mount("score_users"), mount(GENERATE_AUDIENCE), archive(), config()});
}

void AbMediaCompilerV2::add_create_audience_user_list_node() {
    add_script_node(
        "create_audience_user_list",
        {mount("compute_overlap"), validated("matching"), validated("demographics"), validated("segments"),
         mount("ingest_embeddings"), archive(), mount(GENERATE_AUDIENCE), mount("compute_relevant_users"), config()});
}

void AbMediaCompilerV2::add_create_audience_user_list_lal_node() {
    add_script_node("create_audience_user_list_lal",
                    {mount("score_users"), validated("demographics"), validated("segments"), mount(LAL_AUDIENCE),
                     mount("compute_relevant_users"), mount("compute_overlap"), archive(), config()});
}

void AbMediaCompilerV2::add_run_create_audience_user_list_node() {
    add_script_node("run_create_audience_user_list", {mount("create_audience_user_list")});
}

void AbMediaCompilerV2::add_run_create_audience_user_list_lal_node() {
    add_script_node("run_create_audience_user_list_lal", {mount("create_audience_user_list_lal")});
}

void AbMediaCompilerV2::add_get_audience_user_list_node() {
    add_script_node("get_audience_user_list_for_publisher", {mount(GENERATE_AUDIENCE), mount(AUDIENCES_JSON),
                                                             mount("create_audience_user_list"), archive(), config()});
}

void AbMediaCompilerV2::add_get_audience_user_list_for_advertiser_node() {
    add_script_node("get_audience_user_list_for_advertiser", {mount(GENERATE_AUDIENCE), mount(AUDIENCES_JSON),
                                                              mount("create_audience_user_list"), archive(), config()});
}

// The lookalike lists also read the overlap when the room may target the advertiser's own or
// rule-based audiences, whose seeds the overlap holds.
void AbMediaCompilerV2::add_lookalike_list(std::string_view name) {
    std::vector<cc::MountPoint> mounts{mount(AUDIENCES_JSON), mount(LAL_AUDIENCE),
                                       mount("create_audience_user_list_lal"), archive(), config()};
    if (has(fn::REMARKETING) || has(fn::RULE_BASED_AUDIENCES)) mounts.push_back(mount("compute_overlap"));
    add_script_node(name, std::move(mounts));
}

void AbMediaCompilerV2::add_get_audience_user_list_lal_node() {
    add_lookalike_list("get_audience_user_list_for_publisher_lal");
}

void AbMediaCompilerV2::add_get_audience_user_list_for_advertiser_lal_node() {
    add_lookalike_list("get_audience_user_list_for_advertiser_lal");
}

void AbMediaCompilerV2::add_get_audiences_nodes() {
    add_script_node("get_audiences_for_advertiser",
                    {mount(AUDIENCES_JSON), mount("compute_overlap"), config(), archive()});
    add_script_node("get_audiences_for_publisher", {mount(AUDIENCES_JSON), config(), archive()}, "view.py");
}

void AbMediaCompilerV2::add_retrieve_model_quality_report() {
    add_script_node("retrieve_model_quality_report", {mount("score_users_for_model_evaluation"), archive()});
}

void AbMediaCompilerV2::add_compute_nodes() {
    const bool lookalike = has(fn::LOOKALIKE_AUDIENCES);
    const bool audiences = lookalike || has(fn::REMARKETING) || has(fn::RULE_BASED_AUDIENCES);
    const bool download = has(fn::ADVERTISER_AUDIENCE_DOWNLOAD);
    const bool insights = has(fn::INSIGHTS);
    const bool debug = has(fn::DEBUG_MODE);
    const bool model_quality = has(fn::MODEL_PERFORMANCE_EVALUATION) && lookalike;

    add_static_node(std::string(CONFIG), shared::AbMediaConfigV0::of_room(record.modelEvaluation, features).to_json());
    python_env::add_python_env_creation(ENVIRONMENT, elements, environment_requirements(),
                                        {driver_attestation_id, driver_worker_protocol},
                                        {python_attestation_id, python_worker_protocol});
    add_asset_node(std::string(ARCHIVE), graph.archive);
    add_attestation_specifications();

    const FormatType format =
        record.hashMatchingIdWith ? FormatType::HASH_SHA256_HEX : record.matchingIdFormat;
    // The publisher's tables are validated as data labs validate them.
    const ValidationConfig configs[] = {advertiser_validation_config(format),
                                        media::matching_validation_config(format, std::nullopt),
                                        media::segments_validation_config(),
                                        media::demographics_validation_config()};
    const bool drop_invalid_rows = has(fn::DROP_INVALID_ROWS);
    for (std::size_t t = 0; t < std::size(TABLES); ++t) {
        const std::string_view table = TABLES[t];
        add_leaf(std::string(table), t < 2, true);
        graph.validation.add_nodes(*this, table, configs[t], drop_invalid_rows);
    }
    add_leaf("embeddings", false, true);
    add_leaf(std::string(AUDIENCES_JSON), false, false);

    add_ingestion_node();
    add_script_node("compute_relevant_users",
                    {mount("ingest_embeddings"), validated("segments"), validated("matching"), archive()});
    add_script_node("compute_overlap", {validated("matching"), validated("audiences"), archive()});
    add_script_node("compute_overlap_statistics", {mount("compute_overlap"), archive(), config()});
    add_script_node("get_data_attributes", {validated("demographics"), validated("segments"), archive(), config()});

    std::vector<Grant> grants;
    both(python_env::get_env_report_id(ENVIRONMENT), USERS | S, grants);
    add_permissions(grants);

    if (lookalike) {
        add_prepare_user_data_node();
        add_score_users_node();
        add_score_users_for_model_evaluation();
        add_compute_estimate_audience_size_for_advertiser_lal();
        add_compute_estimate_audience_size_for_publisher_lal();
        add_compute_lookalike_audience_statistics();
        add_get_audience_user_list_lal_node();
        add_create_audience_user_list_lal_node();
        add_run_create_audience_user_list_lal_node();
        if (download) add_get_audience_user_list_for_advertiser_lal_node();
    }
    if (insights) add_compute_insights_node();
    if (audiences) {
        add_parameter_nodes();
        add_get_audiences_nodes();
        add_get_audience_user_list_node();
        add_create_audience_user_list_node();
        add_run_create_audience_user_list_node();
        add_compute_estimate_audience_size_for_advertiser();
        add_compute_estimate_audience_size_for_publisher();
        if (download) add_get_audience_user_list_for_advertiser_node();
    }
    if (model_quality) add_retrieve_model_quality_report();

    if (debug) {
        add_debug_companions(USERS);
        grants.clear();
        for (std::string_view table : TABLES) {
            both(concat(table, "_validation"), USERS, grants);
            both(concat(table, "_validation_log"), USERS, grants);
        }
        add_permissions(grants);
    }

    grants = {{{dr::RetrieveDataRoomPermission{}}, USERS},
              {{dr::UpdateDataRoomStatusPermission{}}, A | Pu | G},
              {{dr::RetrievePublishedDatasetsPermission{}}, USERS}};
    both("compute_overlap_statistics", USERS, grants);
    for (std::string_view table : {"matching", "segments", "demographics"}) {
        grants.push_back({P::leaf_crud(table), Pu});
        both(validation::common::get_validation_report_id(table), Pu, grants);
        if (graph.validation.environment == validation::frame::Environment::per_table) {
            both(validation::v8::get_validation_env_report_id(table), Pu, grants);
        }
    }
    grants.push_back({P::leaf_crud("embeddings"), Pu});
    grants.push_back({{dr::RetrieveAuditLogPermission{}}, USERS});
    if (graph.validation.environment == validation::frame::Environment::shared) {
        both(validation::common::get_validation_env_report_id(), USERS, grants);
    }
    add_permissions(grants);

    const Roles developers = download ? A | Pu | G : Pu;
    grants = {{{dr::ExecuteDevelopmentComputePermission{}}, developers}};
    add_permissions(grants);

    // The audiences table belongs to the data partner in rooms that have them. The grants on the
    // audiences' ingestion report outlive the node, which these rooms no longer build: stored
    // rooms carry them.
    grants.clear();
    const Roles owner = has(fn::DATA_PARTNER) ? D : A;
    if (owner == D) both("ingest_audiences_report", D, grants);
    both("audiences_validation_report", owner, grants);
    grants.push_back({P::leaf_crud("audiences"), owner});
    add_permissions(grants);

    if (insights) {
        grants = {{P::execute_compute("compute_insights"), USERS},
                  {P::retrieve_compute_result("compute_insights"), A | Pu | O | G}};
        add_permissions(grants);
    }
    if (lookalike) {
        grants.clear();
        both("run_create_audience_user_list_lal", A | G, grants);
        both("estimate_audience_size_for_publisher_lal", Pu, grants);
        both("estimate_audience_size_for_advertiser_lal", A | O | G, grants);
        both("get_audience_user_list_for_publisher_lal", Pu, grants);
        both("get_lookalike_audience_statistics_id", A | Pu | G, grants);
        add_permissions(grants);
        if (download) {
            grants.clear();
            both("get_audience_user_list_for_advertiser_lal", A | G, grants);
            add_permissions(grants);
        }
    }
    if (audiences) {
        grants.clear();
        both("get_audiences_for_publisher", Pu, grants);
        both("get_audience_user_list_for_publisher", Pu, grants);
        both("estimate_audience_size_for_publisher", Pu, grants);
        grants.push_back({P::execute_compute("get_audiences_for_advertiser"), A | O | G | D});
        grants.push_back({P::retrieve_compute_result("get_audiences_for_advertiser"), A | O | G});
        grants.push_back({P::leaf_crud(AUDIENCES_JSON), A | G});
        both("run_create_audience_user_list", A | G, grants);
        both("estimate_audience_size_for_advertiser", A | O | G, grants);
        both("get_data_attributes", A | G, grants);
        add_permissions(grants);
        if (download) {
            grants.clear();
            both("get_audience_user_list_for_advertiser", A | G, grants);
            add_permissions(grants);
        }
    }
    if (model_quality) {
        // The platform's model quality service reads the report; in debug mode every user does.
        const Roles readers = debug ? USERS | S : S;
        grants.clear();
        both("retrieve_model_quality_report", readers, grants);
        grants.push_back({{dr::RetrieveDataRoomPermission{}}, readers});
        grants.push_back({{dr::RetrievePublishedDatasetsPermission{}}, readers});
        add_permissions(grants);
    }

    add_authentication_method();
}

media::Room compile(const Graph& graph, const ComputeFields& record, const Features& features) {
    AbMediaCompilerV2 c(record, features, graph);
    c.add_compute_nodes();
    return std::move(c).finish(c.has(fn::DATA_PARTNER));
}

ValidationConfig advertiser_validation_config(FormatType matching_id_format) {
    ValidationConfig config = media::advertiser_validation_config(matching_id_format);
    std::get<ValidationConfigV0>(config).table->uniqueness = UniquenessValidationRule{{ColumnTuple{{0, 1}}}};
    return config;
}

}  // namespace zrc::ab_media::env_graph
