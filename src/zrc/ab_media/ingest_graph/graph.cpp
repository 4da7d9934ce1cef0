#include "zrc/ab_media/ingest_graph/graph.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "zrc/ab_media/shared/config.hpp"
#include "zrc/error/error.hpp"
#include "zrc/validation/builders.hpp"

namespace zrc::ab_media::ingest_graph {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace fn = feature_name;
using mi::archive_mount;
using mi::own_mount;

namespace {

constexpr std::string_view CONFIG_FILE = "config.json";

bool listed(const Features& features, std::string_view name) { return std::ranges::find(features, name) != features.end(); }

cc::MountPoint config_mount() { return own_mount(CONFIG_FILE); }

// ---- permissions -------------------------------------------------------------------------------

using Kind = mi::PermissionKind;

enum class When : std::uint8_t {
    always,
    insights,
    lookalike,
    lookalike_download,
    listing,
    listing_download,
    model_evaluation,
};

using mi::Roles;
constexpr Roles A = mi::ADVERTISER, Pu = mi::PUBLISHER, O = mi::OBSERVER, G = mi::AGENCY, D = mi::DATA_PARTNER,
                Z = mi::SERVICE;
constexpr Roles PARTICIPANTS = A | Pu | O | G | D;
// Roles that the features choose: the owner of the audiences table is the data partner when the
// room has them, else the advertiser; who may run development computations.
constexpr Roles AUDIENCES_OWNER = 1 << 6;
constexpr Roles DEVELOPERS = 1 << 7;

struct Row {
    Kind kind;
    std::string_view node;
    Roles roles;
    When when;
    bool debug_participants = false;  // every participant too, in debug mode
};

constexpr std::string_view VALIDATION_REPORT = "audiences_validation_report";

constexpr Row GRANTS[] = {
    {Kind::retrieve_data_room, {}, PARTICIPANTS, When::always},
    {Kind::update_status, {}, A | Pu | G, When::always},
    {Kind::retrieve_published_datasets, {}, PARTICIPANTS, When::always},
    {Kind::execute, "compute_overlap_statistics", PARTICIPANTS, When::always},
    {Kind::retrieve, "compute_overlap_statistics", PARTICIPANTS, When::always},
    {Kind::leaf_crud, "matching", Pu, When::always},
    {Kind::leaf_crud, "segments", Pu, When::always},
    {Kind::leaf_crud, "demographics", Pu, When::always},
    {Kind::leaf_crud, "embeddings", Pu, When::always},
    {Kind::audit_log, {}, PARTICIPANTS, When::always},
    {Kind::development, {}, DEVELOPERS, When::always},
    {Kind::execute, "ingest_audiences_report", AUDIENCES_OWNER, When::always},
    {Kind::retrieve, "ingest_audiences_report", AUDIENCES_OWNER, When::always},
    {Kind::execute, VALIDATION_REPORT, AUDIENCES_OWNER, When::always},
    {Kind::retrieve, VALIDATION_REPORT, AUDIENCES_OWNER, When::always},
    {Kind::leaf_crud, "audiences", AUDIENCES_OWNER, When::always},
    {Kind::execute, "compute_insights", PARTICIPANTS, When::insights},
    {Kind::retrieve, "compute_insights", A | Pu | O | G, When::insights},
    {Kind::execute, "run_create_audience_user_list_lal", A | G, When::lookalike},
    {Kind::retrieve, "run_create_audience_user_list_lal", A | G, When::lookalike},
    {Kind::execute, "estimate_audience_size_for_publisher_lal", Pu, When::lookalike},
    {Kind::retrieve, "estimate_audience_size_for_publisher_lal", Pu, When::lookalike},
    {Kind::execute, "estimate_audience_size_for_advertiser_lal", A | O | G, When::lookalike},
    {Kind::retrieve, "estimate_audience_size_for_advertiser_lal", A | O | G, When::lookalike},
    {Kind::execute, "get_audience_user_list_for_publisher_lal", Pu, When::lookalike},
    {Kind::retrieve, "get_audience_user_list_for_publisher_lal", Pu, When::lookalike},
    {Kind::execute, "get_lookalike_audience_statistics_id", A | Pu | G, When::lookalike},
    {Kind::retrieve, "get_lookalike_audience_statistics_id", A | Pu | G, When::lookalike},
    {Kind::execute, "get_audience_user_list_for_advertiser_lal", A | G, When::lookalike_download},
    {Kind::retrieve, "get_audience_user_list_for_advertiser_lal", A | G, When::lookalike_download},
    {Kind::execute, "get_audiences_for_publisher", Pu, When::listing},
    {Kind::retrieve, "get_audiences_for_publisher", Pu, When::listing},
    {Kind::execute, "get_audience_user_list_for_publisher", Pu, When::listing},
    {Kind::retrieve, "get_audience_user_list_for_publisher", Pu, When::listing},
    {Kind::execute, "estimate_audience_size_for_publisher", Pu, When::listing},
    {Kind::retrieve, "estimate_audience_size_for_publisher", Pu, When::listing},
    {Kind::execute, "get_audiences_for_advertiser", A | O | G | D, When::listing},
    {Kind::retrieve, "get_audiences_for_advertiser", A | O | G, When::listing},
    {Kind::leaf_crud, "audiences.json", A | G, When::listing},
    {Kind::execute, "run_create_audience_user_list", A | G, When::listing},
    {Kind::retrieve, "run_create_audience_user_list", A | G, When::listing},
    {Kind::execute, "estimate_audience_size_for_advertiser", A | O | G, When::listing},
    {Kind::retrieve, "estimate_audience_size_for_advertiser", A | O | G, When::listing},
    {Kind::execute, "get_data_attributes", A | G, When::listing},
    {Kind::retrieve, "get_data_attributes", A | G, When::listing},
    {Kind::execute, "get_audience_user_list_for_advertiser", A | G, When::listing_download},
    {Kind::retrieve, "get_audience_user_list_for_advertiser", A | G, When::listing_download},
    // The model quality report is the platform's model quality service's; in debug mode the
    // participants read it too.
    {Kind::execute, "retrieve_model_quality_report", Z, When::model_evaluation, true},
    {Kind::retrieve, "retrieve_model_quality_report", Z, When::model_evaluation, true},
    {Kind::retrieve_data_room, {}, Z, When::model_evaluation, true},
    {Kind::retrieve_published_datasets, {}, Z, When::model_evaluation, true},
};

// What the features switch on.
struct Switches {
    bool lookalike;
    bool insights;
    bool debug;
    bool listing;  // the audience lists: lookalike, remarketing or rule-based audiences
    bool model_evaluation;
    bool download;  // the advertiser's own download of audience users
    bool data_partner;

    explicit Switches(const Features& f)
        : lookalike(AbMediaCompiler::enable_lookalike_audiences(f)),
          insights(AbMediaCompiler::enable_insights(f)),
          debug(AbMediaCompiler::enable_debug_mode(f)),
          listing(lookalike || AbMediaCompiler::enable_remarketing(f) || AbMediaCompiler::enable_ruled_based_audiences(f)),
          model_evaluation(AbMediaCompiler::enable_model_performance_evaluation(f)),
          download(listed(f, fn::ADVERTISER_AUDIENCE_DOWNLOAD)),
          data_partner(listed(f, fn::DATA_PARTNER)) {}

    bool holds(When when) const {
        switch (when) {
            case When::always: return true;
            case When::insights: return insights;
            case When::lookalike: return lookalike;
            case When::lookalike_download: return lookalike && download;
            case When::listing: return listing;
            case When::listing_download: return listing && download;
            case When::model_evaluation: return model_evaluation;
        }
        return false;
    }

    Roles resolve(const Row& row) const {
        Roles out = row.roles & ~(AUDIENCES_OWNER | DEVELOPERS);
        if (row.roles & AUDIENCES_OWNER) out |= data_partner ? D : A;
        if (row.roles & DEVELOPERS) out |= download ? A | Pu | G : Pu;
        if (row.debug_participants && debug) out |= PARTICIPANTS;
        return out;
    }
};

}  // namespace

// ---- the state and its switches ----------------------------------------------------------------

AbMediaCompiler::AbMediaCompiler(const ComputeFields& record, const Features& features, const Graph& graph)
    : mi::Compiler(record, features), version(graph) {
    config_file = CONFIG_FILE;
}

bool AbMediaCompiler::enable_model_performance_evaluation(const Features& f) {
    return listed(f, fn::MODEL_PERFORMANCE_EVALUATION) && listed(f, fn::LOOKALIKE_AUDIENCES);
}
bool AbMediaCompiler::enable_debug_mode(const Features& f) { return listed(f, fn::DEBUG_MODE); }
bool AbMediaCompiler::enable_insights(const Features& f) { return listed(f, fn::INSIGHTS); }
bool AbMediaCompiler::enable_remarketing(const Features& f) { return listed(f, fn::REMARKETING); }
bool AbMediaCompiler::enable_lookalike_audiences(const Features& f) { return listed(f, fn::LOOKALIKE_AUDIENCES); }
bool AbMediaCompiler::enable_ruled_based_audiences(const Features& f) { return listed(f, fn::RULE_BASED_AUDIENCES); }

// ---- the computations --------------------------------------------------------------------------

// No Python computation of v0 and v1 asks for more than the worker's default resources.
void AbMediaCompiler::computation(std::string_view name, std::vector<cc::MountPoint> inputs,
                                  std::string_view script_mount) {
    add_computation(name, shared::script_of(version.scripts, name), std::move(inputs), true, script_mount);
}

void AbMediaCompiler::add_ingest_matching_node() {
    add_asset_node("ingest_matching_script", version.scripts.asset("ingest_matching"));
    add_container_node({
        .name = "ingest_matching",
        .script_path = "/input/ingest.py",
        .mount_points = {{"ingest.py", "ingest_matching_script"}, own_mount("ingest_audiences"), own_mount("matching"),
                         archive_mount(), config_mount()},
        .skip_resource_settings = true,
    });
}

// The estimates of an audience's size, from its user list and the audience definitions.
void AbMediaCompiler::add_compute_estimate_audience_size_for_advertiser() {
    computation("estimate_audience_size_for_advertiser",
                {own_mount("create_audience_user_list"), own_mount("audiences.json"),
                 own_mount("generate_audience.json"), archive_mount(), config_mount()});
}
void AbMediaCompiler::add_compute_estimate_audience_size_for_advertiser_lal() {
    computation("estimate_audience_size_for_advertiser_lal",
                {own_mount("create_audience_user_list_lal"), own_mount("audiences.json"),
                 own_mount("lal_audience.json"), archive_mount(), config_mount()});
}
void AbMediaCompiler::add_compute_estimate_audience_size_for_publisher() {
    computation("estimate_audience_size_for_publisher",
                {own_mount("create_audience_user_list"), own_mount("audiences.json"),
                 own_mount("generate_audience.json"), archive_mount(), config_mount()});
}
void AbMediaCompiler::add_compute_estimate_audience_size_for_publisher_lal() {
    computation("estimate_audience_size_for_publisher_lal",
                {own_mount("create_audience_user_list_lal"), own_mount("audiences.json"),
                 own_mount("lal_audience.json"), archive_mount(), config_mount()});
}

void AbMediaCompiler::add_compute_lookalike_audience_statistics() {
    computation("get_lookalike_audience_statistics_id",
                {own_mount("score_users"), own_mount("generate_audience.json"), archive_mount(), config_mount()});
}

void AbMediaCompiler::add_create_audience_user_list_node() {
    computation("create_audience_user_list",
                {own_mount("compute_overlap"), own_mount("ingest_matching"), own_mount("ingest_demographics"),
                 own_mount("ingest_segments"), own_mount("ingest_embeddings"), archive_mount(),
                 own_mount("generate_audience.json"), own_mount("compute_relevant_users"), config_mount()});
}
void AbMediaCompiler::add_create_audience_user_list_lal_node() {
    computation("create_audience_user_list_lal",
                {own_mount("score_users"), own_mount("ingest_demographics"), own_mount("ingest_segments"),
                 own_mount("lal_audience.json"), own_mount("compute_relevant_users"), own_mount("compute_overlap"),
                 archive_mount(), config_mount()});
}

// The triggers: running one runs the user list it mounts, and shows its files.
void AbMediaCompiler::add_run_create_audience_user_list_node() {
    computation("run_create_audience_user_list", {own_mount("create_audience_user_list")});
}
void AbMediaCompiler::add_run_create_audience_user_list_lal_node() {
    computation("run_create_audience_user_list_lal", {own_mount("create_audience_user_list_lal")});
}

void AbMediaCompiler::add_score_users_for_model_evaluation() {
    computation("score_users_for_model_evaluation",
                {own_mount("compute_overlap"), own_mount("prepare_user_data"), archive_mount()});
}
void AbMediaCompiler::add_retrieve_model_quality_report() {
    computation("retrieve_model_quality_report", {own_mount("score_users_for_model_evaluation"), archive_mount()});
}

// The downloads of an audience's users. A lookalike audience's may be built on audiences of the
// overlap, which the room has with remarketing or rule-based audiences.
void AbMediaCompiler::add_get_audience_user_list_node() {
    computation("get_audience_user_list_for_publisher",
                {own_mount("generate_audience.json"), own_mount("audiences.json"),
                 own_mount("create_audience_user_list"), archive_mount(), config_mount()});
}
void AbMediaCompiler::add_get_audience_user_list_for_advertiser_node() {
    computation("get_audience_user_list_for_advertiser",
                {own_mount("generate_audience.json"), own_mount("audiences.json"),
                 own_mount("create_audience_user_list"), archive_mount(), config_mount()});
}

namespace {
std::vector<cc::MountPoint> lal_user_list_inputs(const Features& features) {
    std::vector<cc::MountPoint> inputs = {own_mount("audiences.json"), own_mount("lal_audience.json"),
                                          own_mount("create_audience_user_list_lal"), archive_mount(), config_mount()};
    if (listed(features, fn::REMARKETING) || listed(features, fn::RULE_BASED_AUDIENCES)) {
        inputs.push_back(own_mount("compute_overlap"));
    }
    return inputs;
}
}  // namespace

void AbMediaCompiler::add_get_audience_user_list_lal_node() {
    computation("get_audience_user_list_for_publisher_lal", lal_user_list_inputs(features));
}
void AbMediaCompiler::add_get_audience_user_list_for_advertiser_lal_node() {
    computation("get_audience_user_list_for_advertiser_lal", lal_user_list_inputs(features));
}

// ---- the graph ---------------------------------------------------------------------------------

void AbMediaCompiler::add_compute_nodes() {
    const Switches on(features);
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
    add_ingest_matching_node();
    add_report_node();

    computation("compute_relevant_users", {own_mount("ingest_embeddings"), own_mount("ingest_segments"),
                                           own_mount("ingest_matching"), archive_mount()});
    computation("compute_overlap", {own_mount("ingest_matching"), own_mount("ingest_audiences"), archive_mount()});
    computation("compute_overlap_statistics", {own_mount("compute_overlap"), archive_mount(), config_mount()});
    computation("get_data_attributes",
                {own_mount("ingest_demographics"), own_mount("ingest_segments"), archive_mount(), config_mount()});

    if (on.lookalike) {
        computation("prepare_user_data",
                    {own_mount("ingest_demographics"), own_mount("ingest_segments"), own_mount("ingest_embeddings"),
                     own_mount("compute_relevant_users"), own_mount("ingest_matching"), own_mount("compute_overlap"),
                     archive_mount(), config_mount()});
        computation("score_users", {own_mount("create_audience_user_list"), own_mount("prepare_user_data"),
                                    archive_mount(), config_mount()});
        add_score_users_for_model_evaluation();
        add_compute_estimate_audience_size_for_advertiser_lal();
        add_compute_estimate_audience_size_for_publisher_lal();
        add_compute_lookalike_audience_statistics();
        add_get_audience_user_list_lal_node();
        add_create_audience_user_list_lal_node();
        add_run_create_audience_user_list_lal_node();
        if (on.download) add_get_audience_user_list_for_advertiser_lal_node();
    }
    if (on.insights) {
        computation("compute_insights",
                    {own_mount("compute_relevant_users"), own_mount("compute_overlap"), own_mount("ingest_matching"),
                     own_mount("ingest_demographics"), own_mount("ingest_segments"), archive_mount(), config_mount()});
    }
    if (on.listing) {
        // The audience asked for, a parameter of each run.
        add_parameter("generate_audience.json");
        add_parameter("lal_audience.json");
        computation("get_audiences_for_advertiser",
                    {own_mount("audiences.json"), own_mount("compute_overlap"), config_mount(), archive_mount()});
        computation("get_audiences_for_publisher", {own_mount("audiences.json"), config_mount(), archive_mount()},
                    "view.py");
        add_get_audience_user_list_node();
        add_create_audience_user_list_node();
        add_run_create_audience_user_list_node();
        add_compute_estimate_audience_size_for_advertiser();
        add_compute_estimate_audience_size_for_publisher();
        if (on.download) add_get_audience_user_list_for_advertiser_node();
    }
    if (on.model_evaluation) add_retrieve_model_quality_report();

    if (on.debug) add_debug_companions(PARTICIPANTS);
    std::vector<mi::Grant> grants;
    for (const Row& row : GRANTS) {
        if (on.holds(row.when)) grants.push_back({mi::permission(row.kind, row.node), on.resolve(row)});
    }
    add_permissions(grants);
    add_authentication_method();
}

mi::Room compile(const Graph& graph, const ComputeFields& record, const Features& features) {
    AbMediaCompiler c(record, features, graph);
    c.add_compute_nodes();
    return std::move(c).finish(listed(features, fn::DATA_PARTNER));
}

}  // namespace zrc::ab_media::ingest_graph
