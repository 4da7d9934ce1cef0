#include "zrc/ab_media/shared/computations.hpp"

#include <string>

#include "text/concat.hpp"
#include "zrc/ab_media/shared/features.hpp"
#include "zrc/validation/builders.hpp"

namespace zrc::ab_media::shared {

namespace fn = feature_name;
using text::concat;

Switches::Switches(const Features& f)
    : lookalike(has_feature(f, fn::LOOKALIKE_AUDIENCES)),
      insights(has_feature(f, fn::INSIGHTS)),
      debug(has_feature(f, fn::DEBUG_MODE)),
      remarketing(has_feature(f, fn::REMARKETING)),
      rule_based(has_feature(f, fn::RULE_BASED_AUDIENCES)),
      own_audiences(remarketing || rule_based),
      listing(lookalike || own_audiences),
      model_evaluation(lookalike && has_feature(f, fn::MODEL_EVALUATION)),
      download(has_feature(f, fn::ADVERTISER_AUDIENCE_DOWNLOAD)),
      data_partner(has_feature(f, fn::DATA_PARTNER)) {}

bool met(Needs needs, const Switches& on) {
    switch (needs) {
        case Needs::always: return true;
        case Needs::insights: return on.insights;
        case Needs::lookalike: return on.lookalike;
        case Needs::lookalike_download: return on.lookalike && on.download;
        case Needs::listing: return on.listing;
        case Needs::listing_download: return on.listing && on.download;
        case Needs::model_evaluation: return on.model_evaluation;
    }
    return false;
}

namespace {

using Kind = Input::Kind;
using Form = Computation::Form;

constexpr Input own(std::string_view node) { return {Kind::node, node}; }
constexpr Input table(std::string_view name) { return {Kind::table, name}; }
constexpr Input ARCHIVE{Kind::archive, {}};
constexpr Input CONFIG{Kind::config, {}};
constexpr Input OWN_AUDIENCES_OVERLAP{Kind::overlap_with_own_audiences, {}};

// The user lists, and the estimates of their sizes, of an audience asked for in GENERATE_AUDIENCE
// (the advertiser's own or rule-based audiences) or LAL_AUDIENCE (a lookalike audience).
constexpr std::string_view GENERATE_AUDIENCE = "generate_audience.json";
constexpr std::string_view LAL_AUDIENCE = "lal_audience.json";
constexpr std::string_view AUDIENCES_JSON = "audiences.json";

constexpr std::array<Input, 9> estimate(std::string_view user_list, std::string_view audience) {
    return {own(user_list), own(AUDIENCES_JSON), own(audience), ARCHIVE, CONFIG};
}
constexpr std::array<Input, 9> USER_LIST = {own(GENERATE_AUDIENCE), own(AUDIENCES_JSON),
                                            own("create_audience_user_list"), ARCHIVE, CONFIG};
// A lookalike audience may be built on the advertiser's own audiences: its lists then read the
// overlap that holds their seeds.
constexpr std::array<Input, 9> LAL_USER_LIST = {own(AUDIENCES_JSON), own(LAL_AUDIENCE),
                                                own("create_audience_user_list_lal"), ARCHIVE, CONFIG,
                                                OWN_AUDIENCES_OVERLAP};

constexpr Computation COMPUTATIONS[] = {
    {"compute_relevant_users", Needs::always, {own("ingest_embeddings"), table("segments"), table("matching"), ARCHIVE}},
    {"compute_overlap", Needs::always, {table("matching"), table("audiences"), ARCHIVE}},
    {"compute_overlap_statistics", Needs::always, {own("compute_overlap"), ARCHIVE, CONFIG}},
    {"get_data_attributes", Needs::always, {table("demographics"), table("segments"), ARCHIVE, CONFIG}},

    {"prepare_user_data",
     Needs::lookalike,
     {table("demographics"), table("segments"), own("ingest_embeddings"), own("compute_relevant_users"),
      table("matching"), own("compute_overlap"), ARCHIVE, CONFIG}},
    {"score_users", Needs::lookalike, {own("create_audience_user_list"), own("prepare_user_data"), ARCHIVE, CONFIG}},
    {"score_users_for_model_evaluation", Needs::lookalike, {own("compute_overlap"), own("prepare_user_data"), ARCHIVE}},
    {"estimate_audience_size_for_advertiser_lal", Needs::lookalike,
     estimate("create_audience_user_list_lal", LAL_AUDIENCE)},
    {"estimate_audience_size_for_publisher_lal", Needs::lookalike,
     estimate("create_audience_user_list_lal", LAL_AUDIENCE)},
    {"get_lookalike_audience_statistics_id", Needs::lookalike,
     {own("score_users"), own(GENERATE_AUDIENCE), ARCHIVE, CONFIG}},
    {"get_audience_user_list_for_publisher_lal", Needs::lookalike, LAL_USER_LIST},
    {"create_audience_user_list_lal",
     Needs::lookalike,
     {own("score_users"), table("demographics"), table("segments"), own(LAL_AUDIENCE), own("compute_relevant_users"),
      own("compute_overlap"), ARCHIVE, CONFIG}},
    // Running a trigger runs the user list it mounts, and shows its files.
    {"run_create_audience_user_list_lal", Needs::lookalike, {own("create_audience_user_list_lal")}},
    {"get_audience_user_list_for_advertiser_lal", Needs::lookalike_download, LAL_USER_LIST},

    {"compute_insights",
     Needs::insights,
     {own("compute_relevant_users"), own("compute_overlap"), table("matching"), table("demographics"),
      table("segments"), ARCHIVE, CONFIG}},

    // The audience asked for, a parameter of each run.
    {GENERATE_AUDIENCE, Needs::listing, {}, Form::parameter},
    {LAL_AUDIENCE, Needs::listing, {}, Form::parameter},
    {"get_audiences_for_advertiser", Needs::listing, {own(AUDIENCES_JSON), own("compute_overlap"), CONFIG, ARCHIVE}},
    {"get_audiences_for_publisher", Needs::listing, {own(AUDIENCES_JSON), CONFIG, ARCHIVE}, Form::view},
    {"get_audience_user_list_for_publisher", Needs::listing, USER_LIST},
    {"create_audience_user_list",
     Needs::listing,
     {own("compute_overlap"), table("matching"), table("demographics"), table("segments"), own("ingest_embeddings"),
      ARCHIVE, own(GENERATE_AUDIENCE), own("compute_relevant_users"), CONFIG}},
    {"run_create_audience_user_list", Needs::listing, {own("create_audience_user_list")}},
    {"estimate_audience_size_for_advertiser", Needs::listing, estimate("create_audience_user_list", GENERATE_AUDIENCE)},
    {"estimate_audience_size_for_publisher", Needs::listing, estimate("create_audience_user_list", GENERATE_AUDIENCE)},
    {"get_audience_user_list_for_advertiser", Needs::listing_download, USER_LIST},

    {"retrieve_model_quality_report", Needs::model_evaluation, {own("score_users_for_model_evaluation"), ARCHIVE}},
};

cc::MountPoint mount(std::string_view path, std::string_view node) { return {std::string(path), std::string(node)}; }

}  // namespace

const Computation INGEST_EMBEDDINGS = {"ingest_embeddings", Needs::always, {own("embeddings"), ARCHIVE, CONFIG}};

std::span<const Computation> computations() { return COMPUTATIONS; }

std::string_view script_file(Form form) { return form == Form::view ? "view.py" : "run.py"; }

std::vector<cc::MountPoint> inputs_of(const Computation& row, const Switches& on, Tables tables) {
    std::vector<cc::MountPoint> out;
    out.reserve(row.inputs.size() + 1);  // and the script, which the shape mounts first
    for (const Input& input : row.inputs) {
        switch (input.kind) {
            case Kind::none: return out;
            case Kind::node: out.push_back(mount(input.node, input.node)); break;
            case Kind::table: {
                // Rooms that validate their tables mount each validated table where v0 and v1
                // rooms mounted its ingestion.
                std::string path = concat("ingest_", input.node);
                out.push_back({path, tables == Tables::ingested ? path : concat(input.node, "_validation")});
                break;
            }
            case Kind::archive: out.push_back(media::archive_mount()); break;
            case Kind::config: out.push_back(mount("config.json", "config.json")); break;
            case Kind::overlap_with_own_audiences:
                if (on.own_audiences) out.push_back(mount("compute_overlap", "compute_overlap"));
                break;
        }
    }
    return out;
}

// ---- the grants ---------------------------------------------------------------------------------

namespace {

using PermissionKind = media::PermissionKind;
using media::Roles;
constexpr Roles A = media::ADVERTISER, Pu = media::PUBLISHER, O = media::OBSERVER, G = media::AGENCY,
                D = media::DATA_PARTNER, Z = media::SERVICE;
// Roles that the features choose: the owner of the audiences table is the data partner when the
// room has them, else the advertiser; who may run development computations.
constexpr Roles AUDIENCES_OWNER = 1 << 6;
constexpr Roles DEVELOPERS = 1 << 7;

// When a grant is present: a feature's (Needs) or a shape's.
enum class Present : std::uint8_t {
    on,                  // as its Needs says
    validated_tables,    // rooms that validate their tables
    table_environments,  // rooms that validate each table in an environment of its own
    shared_environment,  // rooms that validate the tables in one environment
    audiences_report,    // the Shape's AudiencesReport
};

// The node a grant names: NODE, or a report of the validation of the table NODE.
enum class Names : std::uint8_t { node, validation_report, table_environment_report, shared_environment_report };

struct Row {
    PermissionKind kind;
    std::string_view node;
    Roles roles;
    Needs needs = Needs::always;
    Present present = Present::on;
    Names names = Names::node;
    bool debug_participants = false;  // every participant too, in debug mode
    bool and_retrieve = false;        // an execute grant followed by the same to read the result
};

using K = PermissionKind;

// Running a computation and reading its result.
constexpr Row run(std::string_view node, Roles roles, Needs needs = Needs::always, Present present = Present::on,
                  Names names = Names::node) {
    return {K::execute, node, roles, needs, present, names, false, true};
}

constexpr Row GRANTS[] = {
    {K::retrieve_data_room, {}, PARTICIPANTS},
    {K::update_status, {}, A | Pu | G},
    {K::retrieve_published_datasets, {}, PARTICIPANTS},
    run("compute_overlap_statistics", PARTICIPANTS),
    // The publisher's tables, and the reports of their validation.
    {K::leaf_crud, "matching", Pu},
    run("matching", Pu, Needs::always, Present::validated_tables, Names::validation_report),
    run("matching", Pu, Needs::always, Present::table_environments, Names::table_environment_report),
    {K::leaf_crud, "segments", Pu},
    run("segments", Pu, Needs::always, Present::validated_tables, Names::validation_report),
    run("segments", Pu, Needs::always, Present::table_environments, Names::table_environment_report),
    {K::leaf_crud, "demographics", Pu},
    run("demographics", Pu, Needs::always, Present::validated_tables, Names::validation_report),
    run("demographics", Pu, Needs::always, Present::table_environments, Names::table_environment_report),
    {K::leaf_crud, "embeddings", Pu},
    {K::audit_log, {}, PARTICIPANTS},
    run({}, PARTICIPANTS, Needs::always, Present::shared_environment, Names::shared_environment_report),
    {K::development, {}, DEVELOPERS},
    run("ingest_audiences_report", AUDIENCES_OWNER, Needs::always, Present::audiences_report),
    run("audiences", AUDIENCES_OWNER, Needs::always, Present::on, Names::validation_report),
    {K::leaf_crud, "audiences", AUDIENCES_OWNER},

    {K::execute, "compute_insights", PARTICIPANTS, Needs::insights},
    {K::retrieve, "compute_insights", A | Pu | O | G, Needs::insights},

    run("run_create_audience_user_list_lal", A | G, Needs::lookalike),
    run("estimate_audience_size_for_publisher_lal", Pu, Needs::lookalike),
    run("estimate_audience_size_for_advertiser_lal", A | O | G, Needs::lookalike),
    run("get_audience_user_list_for_publisher_lal", Pu, Needs::lookalike),
    run("get_lookalike_audience_statistics_id", A | Pu | G, Needs::lookalike),
    run("get_audience_user_list_for_advertiser_lal", A | G, Needs::lookalike_download),

    run("get_audiences_for_publisher", Pu, Needs::listing),
    run("get_audience_user_list_for_publisher", Pu, Needs::listing),
    run("estimate_audience_size_for_publisher", Pu, Needs::listing),
    {K::execute, "get_audiences_for_advertiser", A | O | G | D, Needs::listing},
    {K::retrieve, "get_audiences_for_advertiser", A | O | G, Needs::listing},
    {K::leaf_crud, AUDIENCES_JSON, A | G, Needs::listing},
    run("run_create_audience_user_list", A | G, Needs::listing),
    run("estimate_audience_size_for_advertiser", A | O | G, Needs::listing),
    run("get_data_attributes", A | G, Needs::listing),
    run("get_audience_user_list_for_advertiser", A | G, Needs::listing_download),

    // The model quality report is the platform's model quality service's; in debug mode the
    // participants read it too.
    {K::execute, "retrieve_model_quality_report", Z, Needs::model_evaluation, Present::on, Names::node, true},
    {K::retrieve, "retrieve_model_quality_report", Z, Needs::model_evaluation, Present::on, Names::node, true},
    {K::retrieve_data_room, {}, Z, Needs::model_evaluation, Present::on, Names::node, true},
    {K::retrieve_published_datasets, {}, Z, Needs::model_evaluation, Present::on, Names::node, true},
};

bool present(const Row& row, const Switches& on, Shape shape) {
    switch (row.present) {
        case Present::on: return met(row.needs, on);
        case Present::validated_tables: return shape.tables != Tables::ingested;
        case Present::table_environments: return shape.tables == Tables::validated_per_table;
        case Present::shared_environment: return shape.tables == Tables::validated_in_shared_environment;
        case Present::audiences_report:
            return shape.audiences_report == AudiencesReport::owner ||
                   (shape.audiences_report == AudiencesReport::data_partner && on.data_partner);
    }
    return false;
}

Roles resolve(const Row& row, const Switches& on) {
    Roles out = row.roles & ~(AUDIENCES_OWNER | DEVELOPERS);
    if (row.roles & AUDIENCES_OWNER) out |= on.data_partner ? D : A;
    if (row.roles & DEVELOPERS) out |= on.download ? A | Pu | G : Pu;
    if (row.debug_participants && on.debug) out |= PARTICIPANTS;
    return out;
}

std::string node_of(const Row& row) {
    switch (row.names) {
        case Names::node: return std::string(row.node);
        case Names::validation_report: return validation::common::get_validation_report_id(row.node);
        case Names::table_environment_report: return validation::v8::get_validation_env_report_id(row.node);
        case Names::shared_environment_report: return validation::common::get_validation_env_report_id();
    }
    return {};
}

}  // namespace

void add_grants(media::Compiler& c, const Switches& on, Shape shape) {
    std::vector<media::Grant> grants;
    for (const Row& row : GRANTS) {
        if (!present(row, on, shape)) continue;
        const std::string node = node_of(row);
        const Roles roles = resolve(row, on);
        grants.push_back({media::permission(row.kind, node), roles});
        if (row.and_retrieve) grants.push_back({media::permission(K::retrieve, node), roles});
    }
    c.add_permissions(grants);
}

}  // namespace zrc::ab_media::shared
