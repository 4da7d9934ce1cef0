#include "zrc/media_insights/v0_shape/graph.hpp"

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "json/writer.hpp"
#include "zrc/error/error.hpp"
#include "zrc/media/features.hpp"

namespace zrc::media_insights::v0_shape {

namespace {

namespace cc = kelvo_container_worker_api::proto::compute_container;
using media::ADVERTISER;
using media::advertiser_validation_config;
using media::AGENCY;
using media::archive_mount;
using media::Compiler;
using media::config_mount;
using media::DATA_PARTNER;
using media::Grant;
using media::OBSERVER;
using media::own_mount;
using media::PermissionKind;
using media::PUBLISHER;
using media::Roles;
using media::SERVICE;

// ---- permissions -------------------------------------------------------------------------------

using Kind = PermissionKind;

enum class When : std::uint8_t { always, insights, activation, audience_download, model_evaluation };

// Roles that the features choose: the owner of the audiences table is the data partner when the
// room has them, else the advertiser; who may run development computations.
constexpr Roles AUDIENCES_OWNER = 1 << 6;
constexpr Roles DEVELOPERS = 1 << 7;  // advertiser, publisher and agency with the audience download, else publisher

constexpr Roles A = ADVERTISER, Pu = PUBLISHER, O = OBSERVER, G = AGENCY, DP = DATA_PARTNER, S = SERVICE;

struct Row {
    Kind kind;
    std::string_view node;
    Roles roles;
    When when;
};

// v0 and v1: four roles.
constexpr Row GRANTS_V0[] = {
    {Kind::retrieve_data_room, {}, A | Pu | O | G, When::always},
    {Kind::retrieve_published_datasets, {}, A | Pu | O | G, When::always},
    {Kind::update_status, {}, A | Pu | G, When::always},
    {Kind::execute, "compute_overlap_statistics", A | Pu | O | G, When::always},
    {Kind::retrieve, "compute_overlap_statistics", A | Pu | O | G, When::always},
    {Kind::leaf_crud, "audiences", A, When::always},
    {Kind::execute, "audiences_validation_report", A, When::always},
    {Kind::retrieve, "audiences_validation_report", A, When::always},
    {Kind::leaf_crud, "matching", Pu, When::always},
    {Kind::leaf_crud, "segments", Pu, When::always},
    {Kind::leaf_crud, "demographics", Pu, When::always},
    {Kind::leaf_crud, "embeddings", Pu, When::always},
    {Kind::execute, "ingest_audiences_report", A | G, When::always},
    {Kind::retrieve, "ingest_audiences_report", A | G, When::always},
    {Kind::audit_log, {}, A | Pu | O | G, When::always},
    {Kind::development, {}, Pu, When::always},
    {Kind::execute, "compute_insights", A | Pu | O | G, When::insights},
    {Kind::retrieve, "compute_insights", A | Pu | O | G, When::insights},
    {Kind::execute, "get_audiences_for_publisher", Pu, When::activation},
    {Kind::retrieve, "get_audiences_for_publisher", Pu, When::activation},
    {Kind::leaf_crud, "activated_audiences.json", A | G, When::activation},
    {Kind::execute, "compute_available_audiences", A | Pu | O | G, When::activation},
    {Kind::retrieve, "compute_available_audiences", A | G, When::activation},
    {Kind::execute, "get_audiences_for_advertiser", A | G, When::activation},
    {Kind::retrieve, "get_audiences_for_advertiser", A | G, When::activation},
    {Kind::execute, "get_audience_user_list", Pu, When::activation},
    {Kind::retrieve, "get_audience_user_list", Pu, When::activation},
    {Kind::execute, "retrieve_model_quality_report", A | Pu | O | G, When::model_evaluation},
    {Kind::retrieve, "retrieve_model_quality_report", A | Pu | O | G, When::model_evaluation},
};

// v2 on: the data partner as a fifth role, who may own the audiences table; then one of the
// tables of the model quality report.
constexpr Roles ALL_V2 = A | Pu | O | G | DP;
constexpr Row GRANTS_V2[] = {
    {Kind::retrieve_data_room, {}, ALL_V2, When::always},
    {Kind::update_status, {}, A | Pu | G, When::always},
    {Kind::retrieve_published_datasets, {}, ALL_V2, When::always},
    {Kind::execute, "compute_overlap_statistics", ALL_V2, When::always},
    {Kind::retrieve, "compute_overlap_statistics", ALL_V2, When::always},
    {Kind::leaf_crud, "matching", Pu, When::always},
    {Kind::leaf_crud, "segments", Pu, When::always},
    {Kind::leaf_crud, "demographics", Pu, When::always},
    {Kind::leaf_crud, "embeddings", Pu, When::always},
    {Kind::audit_log, {}, ALL_V2, When::always},
    {Kind::development, {}, DEVELOPERS, When::always},
    {Kind::execute, "ingest_audiences_report", AUDIENCES_OWNER, When::always},
    {Kind::retrieve, "ingest_audiences_report", AUDIENCES_OWNER, When::always},
    {Kind::execute, "audiences_validation_report", AUDIENCES_OWNER, When::always},
    {Kind::retrieve, "audiences_validation_report", AUDIENCES_OWNER, When::always},
    {Kind::leaf_crud, "audiences", AUDIENCES_OWNER, When::always},
    {Kind::execute, "compute_insights", ALL_V2, When::insights},
    {Kind::retrieve, "compute_insights", A | Pu | O | G, When::insights},
    {Kind::execute, "get_audiences_for_publisher", Pu, When::activation},
    {Kind::retrieve, "get_audiences_for_publisher", Pu, When::activation},
    {Kind::execute, "get_audience_user_list", Pu, When::activation},
    {Kind::retrieve, "get_audience_user_list", Pu, When::activation},
    {Kind::execute, "compute_available_audiences", ALL_V2, When::activation},
    {Kind::retrieve, "compute_available_audiences", A | G, When::activation},
    {Kind::execute, "get_audiences_for_advertiser", ALL_V2, When::activation},
    {Kind::retrieve, "get_audiences_for_advertiser", A | O | G, When::activation},
    {Kind::leaf_crud, "activated_audiences.json", A | G, When::activation},
    {Kind::execute, "get_audience_user_list_for_advertiser", A | G, When::audience_download},
    {Kind::retrieve, "get_audience_user_list_for_advertiser", A | G, When::audience_download},
};

// The model quality report: every role's in v2; from v3 on the model quality service's alone.
constexpr Row MODEL_QUALITY_V2[] = {
    {Kind::execute, "retrieve_model_quality_report", ALL_V2, When::model_evaluation},
    {Kind::retrieve, "retrieve_model_quality_report", A | Pu | O | G, When::model_evaluation},
};
constexpr Row MODEL_QUALITY_V3[] = {
    {Kind::execute, "retrieve_model_quality_report", S, When::model_evaluation},
    {Kind::retrieve, "retrieve_model_quality_report", S, When::model_evaluation},
    {Kind::retrieve_data_room, {}, S, When::model_evaluation},
    {Kind::retrieve_published_datasets, {}, S, When::model_evaluation},
};

// What the features switch on.
struct Switches {
    bool lookalike;
    bool insights;
    bool retargeting;
    bool exclusion;           // audiences to exclude (from v3 on)
    bool debug;
    bool activation;          // audiences to activate: lookalike, retargeting or exclusion
    bool overlap_audiences;   // audiences taken from the overlap: retargeting or exclusion
    bool model_evaluation;    // needs lookalike models to evaluate
    bool audience_download;   // the advertiser's own download (with data partners only)
    bool data_partner;

    Switches(const Compiler& c, const Graph& version)
        : lookalike(c.has(feature_name::LOOKALIKE)),
          insights(c.has(feature_name::INSIGHTS)),
          retargeting(c.has(feature_name::RETARGETING)),
          exclusion(version.exclusion_targeting && c.has(feature_name::EXCLUSION_TARGETING)),
          debug(c.has(feature_name::DEBUG_MODE)),
          activation(lookalike || retargeting || exclusion),
          overlap_audiences(retargeting || exclusion),
          model_evaluation(lookalike && c.has(feature_name::MODEL_EVALUATION)),
          audience_download(version.data_partners && c.has(feature_name::ADVERTISER_AUDIENCE_DOWNLOAD)),
          data_partner(version.data_partners && c.has(feature_name::DATA_PARTNER)) {}

    bool holds(When when) const {
        switch (when) {
            case When::always: return true;
            case When::insights: return insights;
            case When::activation: return activation;
            case When::audience_download: return activation && audience_download;
            case When::model_evaluation: return model_evaluation;
        }
        return false;
    }

    Roles resolve(Roles roles) const {
        Roles out = roles & ~(AUDIENCES_OWNER | DEVELOPERS);
        if (roles & AUDIENCES_OWNER) out |= data_partner ? DP : A;
        if (roles & DEVELOPERS) out |= audience_download ? A | Pu | G : Pu;
        return out;
    }
};

void grant(Compiler& c, const Switches& on, std::span<const Row> rows) {
    std::vector<Grant> grants;
    for (const Row& row : rows) {
        if (on.holds(row.when)) grants.push_back({permission(row.kind, row.node), on.resolve(row.roles)});
    }
    c.add_permissions(grants);
}

// ---- nodes -------------------------------------------------------------------------------------

// "lm_dav_config.json": the switches every package operation reads.
std::string room_config(const Compiler& c, const Switches& on, const Graph& version) {
    json::Writer w;
    w.begin_object();
    w.plain_key("modelEvaluation");
    json_write(w, c.record.modelEvaluation);
    w.plain_key("enableDebugMode");
    w.boolean(on.debug);
    w.plain_key("enableRetargeting");
    w.boolean(on.retargeting);
    w.plain_key("enableInsights");
    w.boolean(on.insights);
    w.plain_key("enableLookalike");
    w.boolean(on.lookalike);
    if (version.config_hides_absolute_values) {
        w.plain_key("hideAbsoluteValuesFromInsights");
        w.boolean(c.has(feature_name::HIDE_ABSOLUTE_VALUES));
    }
    if (version.exclusion_targeting) {
        w.plain_key("enableExclusionTargeting");
        w.boolean(on.exclusion);
    }
    w.end_object();
    return w.take();
}

void add_compute_nodes(Compiler& c, const Graph& version) {
    const Switches on(c, version);
    // Each Python node runs the script named by the node.
    const media::Scripts& scripts = version.scripts;
    const auto computation = [&c, &scripts](std::string_view name, std::vector<cc::MountPoint> inputs, bool light_node,
                                            std::string_view script_mount = "run.py") {
        c.add_computation(name, scripts.asset(name), std::move(inputs), light_node, script_mount);
    };
    const auto ingestion = [&c, &scripts](std::string_view name, std::string_view leaf, bool validated, bool light_node) {
        c.add_ingestion_node(name, scripts.asset(name), leaf, validated, light_node);
    };
    const auto script = [&c, &scripts](std::string_view name) { c.add_script(name, scripts.asset(name)); };
    auto own = own_mount;
    // From v4 on no container asks for more than the worker's defaults; before, the heavy ones do.
    const bool light = version.parquet;

    c.add_static_node("lm_dav_config.json", room_config(c, on, version));
    c.add_asset_node("zt_media_dav", version.archive);
    c.add_attestation_specifications();

    // Hashed matching ids are validated as hashes, whatever their format was before hashing.
    const auto format = c.record.hashMatchingIdWith ? format_types::v0::FormatType::HASH_SHA256_HEX
                                                    : c.record.matchingIdFormat;
    c.add_leaf("audiences", true, true);
    version.validate(c, "audiences", advertiser_validation_config(format));
    c.add_leaf("matching", true, true);
    c.add_leaf("segments", false, true);
    c.add_leaf("demographics", false, true);
    c.add_leaf("embeddings", false, true);
    c.add_leaf("activated_audiences.json", false, false);

    ingestion("ingest_demographics", "demographics", false, light);
    ingestion("ingest_segments", "segments", false, light);
    ingestion("ingest_embeddings", "embeddings", false, light);
    ingestion("ingest_audiences", "audiences", true, light);
    c.add_asset_node("ingest_matching_script", scripts.asset("ingest_matching"));
    c.add_container_node({
        .name = "ingest_matching",
        .script_path = "/input/ingest.py",
        .mount_points = {{"ingest.py", "ingest_matching_script"}, own("ingest_audiences"), own("matching"),
                         archive_mount(), config_mount()},
        .skip_resource_settings = light,
    });
    c.add_report_node();

    computation("compute_relevant_users",
                {own("ingest_embeddings"), own("ingest_segments"), archive_mount(), config_mount()}, light);
    computation("overlap_basic",
                {own("ingest_matching"), own("ingest_audiences"), archive_mount(), config_mount()}, light);
    computation("compute_overlap_statistics", {own("overlap_basic"), archive_mount(), config_mount()}, light);
    if (on.lookalike) {
        computation("prepare_training_data",
                    {own("ingest_demographics"), own("ingest_segments"), own("ingest_embeddings"),
                     own("compute_relevant_users"), own("ingest_matching"), own("overlap_basic"), archive_mount(),
                     config_mount()},
                    light);
        computation("score_users", {own("prepare_training_data"), archive_mount(), config_mount()}, true);
        if (version.model_quality_service) {
            // The models evaluated for the service, apart from those the audiences are scored with.
            computation("score_users_for_model_evaluation",
                        {own("prepare_training_data"), archive_mount(), config_mount()}, true);
        }
        computation("persist_lookalike_audience_users",
                    {own("activated_audiences.json"), own("score_users"), archive_mount(), config_mount()}, true);
    }
    if (on.insights) {
        computation("compute_insights",
                    {own("compute_relevant_users"), own("overlap_basic"), own("ingest_audiences"), own("ingest_matching"),
                     own("ingest_demographics"), own("ingest_segments"), archive_mount(), config_mount()},
                    light);
    }
    if (on.activation) {
        // The two views of the activated audiences read JSON files only: no package.
        computation("get_audiences_for_advertiser",
                    {own("activated_audiences.json"), own("compute_available_audiences"), config_mount()}, true);
        computation("get_audiences_for_publisher", {own("activated_audiences.json"), config_mount()}, true, "view.py");
        std::vector<cc::MountPoint> available;
        if (version.exclusion_targeting) {
            if (on.lookalike) available.push_back(own("score_users"));
            if (on.exclusion) available.push_back(own("ingest_matching"));
            available.push_back(archive_mount());
            available.push_back(config_mount());
            if (on.overlap_audiences) available.push_back(own("overlap_basic"));
        } else {
            if (on.retargeting) available.push_back(own("overlap_basic"));
            if (on.lookalike) available.push_back(own("score_users"));
            available.push_back(archive_mount());
            available.push_back(config_mount());
        }
        computation("compute_available_audiences", std::move(available), true);
        // The audience lists read the audience asked for from a parameter of each run.
        auto audience_sources = [&on, &version](std::vector<cc::MountPoint> mounts) {
            if (version.exclusion_targeting) mounts.push_back(own_mount("ingest_matching"));
            if (on.lookalike) mounts.push_back(own_mount("persist_lookalike_audience_users"));
            if (on.overlap_audiences) mounts.push_back(own_mount("overlap_basic"));
            return mounts;
        };
        script("get_audience_user_list");
        c.add_parameter("requested_audience.json");
        c.add_script_container("get_audience_user_list",
                      audience_sources({own("activated_audiences.json"), own("requested_audience.json"),
                                        archive_mount(), config_mount()}),
                      true);
        if (on.audience_download) {
            // Its own parameter element, although the room has one of that id already.
            script("get_audience_user_list_for_advertiser");
            c.add_parameter("requested_audience.json");
            c.add_script_container("get_audience_user_list_for_advertiser",
                          audience_sources({own("get_audiences_for_advertiser"), own("requested_audience.json"),
                                            archive_mount(), config_mount()}),
                          true);
        }
    }
    if (on.model_evaluation) {
        std::vector<cc::MountPoint> scores = {own("score_users")};
        if (version.model_quality_service) scores.push_back(own("score_users_for_model_evaluation"));
        scores.push_back(archive_mount());
        scores.push_back(config_mount());
        computation("retrieve_model_quality_report", std::move(scores),
                        true);
    }

    if (on.debug) c.add_debug_companions(version.data_partners ? ALL_V2 : A | Pu | O | G);
    if (version.data_partners) {
        grant(c, on, GRANTS_V2);
        grant(c, on, version.model_quality_service ? std::span<const Row>(MODEL_QUALITY_V3) : MODEL_QUALITY_V2);
    } else {
        grant(c, on, GRANTS_V0);
    }
    for (AddNodes add : version.added) {
        if (add) add(c, version);
    }
    c.add_authentication_method();
}

}  // namespace

Room compile(const ComputeFields& record, const Features& room_features, const Graph& version) {
    Compiler c(record, room_features);
    add_compute_nodes(c, version);
    return std::move(c).finish(version.data_partners && c.has(feature_name::DATA_PARTNER));
}

}  // namespace zrc::media_insights::v0_shape
