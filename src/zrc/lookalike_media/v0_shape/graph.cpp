#include "zrc/lookalike_media/v0_shape/graph.hpp"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "json/writer.hpp"
#include "zrc/assets.hpp"
#include "zrc/error/error.hpp"
#include "zrc/lookalike_media/shared/features.hpp"

namespace zrc::lookalike_media::v0_shape {

namespace dr = kelvo_data_room_api::proto::data_room;
namespace cc = kelvo_container_worker_api::proto::compute_container;
namespace fn = shared::feature_name;
using media::Compiler;
using media::Roles;

namespace {

// ---- permissions -------------------------------------------------------------------------------

enum class Kind : std::uint8_t { retrieve_data_room, retrieve_published_datasets, update_status, execute, retrieve, leaf_crud };

constexpr Roles A = media::ADVERTISER, Pu = media::PUBLISHER, O = media::OBSERVER, G = media::AGENCY;
constexpr Roles ALL = A | Pu | O | G;

struct Row {
    Kind kind;
    std::string_view node;
    Roles roles;
    Roles narrow_roles = roles;  // with Graph::narrow_grants
};

constexpr Row GRANTS[] = {
    {Kind::retrieve_data_room, {}, ALL},
    {Kind::retrieve_published_datasets, {}, ALL},
    {Kind::update_status, {}, A | Pu | G},
    {Kind::execute, "consentless_overlap_insights", ALL},
    {Kind::retrieve, "consentless_overlap_insights", ALL},
    {Kind::execute, "compute_audience_sizes", ALL, A | G},
    {Kind::retrieve, "compute_audience_sizes", A | G},
    {Kind::execute, "modelled_audience_insights", A | G},
    {Kind::retrieve, "modelled_audience_insights", A | G},
    {Kind::execute, "view_activated_audiences", A | G},
    {Kind::retrieve, "view_activated_audiences", A | G},
    {Kind::execute, "modelled_audience_insights_view", Pu},
    {Kind::retrieve, "modelled_audience_insights_view", Pu},
    {Kind::execute, "get_lookalike_audience", Pu},
    {Kind::retrieve, "get_lookalike_audience", Pu},
    {Kind::execute, "view_published_activated_audiences", Pu},
    {Kind::retrieve, "view_published_activated_audiences", Pu},
    {Kind::leaf_crud, "activated_audiences.json", A | G, A},
    {Kind::leaf_crud, "audiences", A},
    {Kind::execute, "audiences_validation_report", A},
    {Kind::retrieve, "audiences_validation_report", A},
    {Kind::leaf_crud, "matching", Pu},
    {Kind::leaf_crud, "segments", Pu},
    {Kind::leaf_crud, "demographics", Pu},
    {Kind::leaf_crud, "embeddings", Pu},
};
// Where the audiences' ingestion report exists.
constexpr Row REPORT_GRANTS[] = {
    {Kind::execute, "ingest_audiences_report", A | G},
    {Kind::retrieve, "ingest_audiences_report", A | G},
};
constexpr Row MODEL_QUALITY_GRANTS[] = {
    {Kind::execute, "retrieve_model_quality_report", ALL},
    {Kind::retrieve, "retrieve_model_quality_report", ALL},
};

dr::Permission permission(Kind kind, std::string_view node) {
    switch (kind) {
        case Kind::retrieve_data_room: return {dr::RetrieveDataRoomPermission{}};
        case Kind::retrieve_published_datasets: return {dr::RetrievePublishedDatasetsPermission{}};
        case Kind::update_status: return {dr::UpdateDataRoomStatusPermission{}};
        case Kind::execute: return media::P::execute_compute(node);
        case Kind::retrieve: return media::P::retrieve_compute_result(node);
        case Kind::leaf_crud: return media::P::leaf_crud(node);
    }
    return {};
}

std::vector<media::Grant> grants_of(std::span<const Row> rows, bool narrow) {
    std::vector<media::Grant> out;
    out.reserve(rows.size());
    for (const Row& row : rows) out.push_back({permission(row.kind, row.node), narrow ? row.narrow_roles : row.roles});
    return out;
}

// The containers whose log and timer report debug mode copies out, in the order of the copies.
constexpr std::string_view DEBUGGED[] = {
    "compute_relevant_users", "prepare_training_data", "score_users", "ingest_matching", "ingest_audiences",
    "ingest_demographics", "ingest_embeddings", "ingest_segments", "overlap_basic", "compute_audience_sizes",
    "consentless_overlap_insights", "modelled_audience_insights", "create_activated_audiences"};

// ---- nodes -------------------------------------------------------------------------------------

cc::MountPoint own(std::string_view node) { return media::own_mount(node); }

// "lm_dav_config.json": the model evaluations and the debug switch the scripts read.
std::string worker_config(const RoomFields& record) {
    json::Writer w;
    w.begin_object();
    w.plain_key("modelEvaluation");
    json_write(w, record.modelEvaluation);
    w.plain_key("enableDebugMode");
    w.boolean(record.enableDebugMode);
    w.end_object();
    return w.take();
}

struct Nodes {
    Compiler& c;
    const Graph& g;

    cc::MountPoint archive() const { return {std::string(g.archive_mount), "zt_media_dav"}; }

    // A Python container: its script mounted as SCRIPT_MOUNT from SCRIPT_NODE, then INPUTS, then
    // the scripts' configuration where the room has one.
    void container(std::string_view name, std::string_view script_mount, std::string script_node,
                   std::vector<cc::MountPoint> inputs, bool omit_memory_settings,
                   std::vector<std::string> extra_dependencies = {}) const {
        std::vector<cc::MountPoint> mounts;
        mounts.reserve(inputs.size() + 2);
        mounts.push_back({std::string(script_mount), std::move(script_node)});
        for (cc::MountPoint& m : inputs) mounts.push_back(std::move(m));
        if (g.worker_config) mounts.push_back(media::config_mount());
        c.add_container_node({
            .name = name,
            .script_path = script_mount == "ingest.py" ? "/input/ingest.py"
                           : script_mount == "view.py" ? "/input/view.py"
                                                       : "/input/run.py",
            .mount_points = std::move(mounts),
            .dependencies = std::move(extra_dependencies),
            .skip_resource_settings = omit_memory_settings,
        });
    }

    // The script node of the container NAME: NODE holding the script that NAME runs.
    void script(std::string_view name, std::string node) const { c.add_asset_node(std::move(node), g.scripts.asset(name)); }

    // The ingestion NAME of the leaf LEAF: its script node NAME + "_script", then the container.
    void ingestion(std::string_view name, std::string_view leaf, bool validated) const {
        const std::string script_node = std::string(name) + "_script";
        script(name, script_node);
        std::vector<std::string> extra;
        if (validated) extra.push_back(std::string(leaf) + "_validation_check");
        container(name, "ingest.py", script_node,
                  {{std::string(leaf), validated ? std::string(leaf) + "_validation" : std::string(leaf)}, archive()},
                  false, std::move(extra));
    }

    // A computation: its script node NAME + "_script.py", then the container.
    void computation(std::string_view name, std::vector<cc::MountPoint> inputs, bool omit_memory_settings,
                     std::string_view script_mount = "run.py") const {
        std::string script_node = std::string(name) + "_script.py";
        script(name, script_node);
        container(name, script_mount, std::move(script_node), std::move(inputs), omit_memory_settings);
    }
};

void add_compute_nodes(Compiler& c, const RoomFields& record, const Graph& g) {
    const Nodes n{c, g};
    const bool split = g.matching == Matching::audiences_then_matching;
    const bool model_quality = g.worker_config && c.has(fn::MODEL_EVALUATION);
    const bool debug = g.worker_config && c.has(fn::DEBUG_MODE);

    c.add_attestation_specifications();

    // Hashed matching ids are validated as hashes, whatever their format was before hashing.
    const auto format = c.record.hashMatchingIdWith ? format_types::v0::FormatType::HASH_SHA256_HEX
                                                    : c.record.matchingIdFormat;
    auto config = media::advertiser_validation_config(format);
    if (g.unique_audiences) {
        std::get<validation_config::v0::ValidationConfigV0>(config).table->uniqueness =
            validation_config::v0::UniquenessValidationRule{{validation_config::v0::ColumnTuple{{0, 1}}}};
    }
    c.add_leaf("audiences", true, true);
    g.validate(c, "audiences", config);
    c.add_leaf("matching", true, true);
    c.add_leaf("segments", true, true);
    c.add_leaf("demographics", false, true);
    c.add_leaf("embeddings", false, true);
    c.add_leaf("activated_audiences.json", false, g.rate_limited_activated_audiences);

    n.ingestion("ingest_demographics", "demographics", false);
    n.ingestion("ingest_segments", "segments", false);
    n.ingestion("ingest_embeddings", "embeddings", false);
    // The node that carries the matching data to the computations.
    std::string_view matching;
    if (split) {
        n.ingestion("ingest_audiences", "audiences", true);
        n.script("ingest_matching", "ingest_matching_script");
        n.container("ingest_matching", "ingest.py", "ingest_matching_script",
                    {own("ingest_audiences"), own("matching"), n.archive()}, false);
        c.add_report_node();
        matching = "ingest_matching";
    } else {
        // The validated audiences and the matching table; "matching" is depended on twice.
        n.script("ingest_matching_info", "ingest_matching_info_script");
        n.container("ingest_matching_info", "ingest.py", "ingest_matching_info_script",
                    {{"audiences", "audiences_validation"}, own("matching"), n.archive()}, false,
                    {"audiences_validation_check", "matching"});
        matching = "ingest_matching_info";
    }

    c.add_asset_node("zt_media_dav", g.archive);
    if (g.worker_config) {
        c.add_static_node("lm_dav_config.json", worker_config(record));
    } else {
        c.add_static_node("media_data_room_config.json", "{}");  // no container mounts it
    }

    n.computation("compute_relevant_users", {own("ingest_embeddings"), own("ingest_segments"), n.archive()}, false);
    std::vector<cc::MountPoint> overlap = {own(matching)};
    if (split) overlap.push_back(own("ingest_audiences"));
    overlap.push_back(own("compute_relevant_users"));
    overlap.push_back(n.archive());
    n.computation("overlap_basic", std::move(overlap), false);
    std::vector<cc::MountPoint> insights = {own("compute_relevant_users")};
    if (split) insights.push_back(own("ingest_audiences"));
    insights.push_back(own(matching));
    for (const char* node : {"ingest_demographics", "ingest_segments"}) insights.push_back(own(node));
    insights.push_back(n.archive());
    n.computation("consentless_overlap_insights", std::move(insights), false);
    std::vector<cc::MountPoint> training = {own("ingest_demographics"), own("ingest_segments"),
                                            own("ingest_embeddings"),   own("compute_relevant_users"),
                                            own(matching),              own("overlap_basic"),
                                            n.archive()};
    if (g.worker_config) {
        // The training data prepared apart; the scoring reads only it.
        n.computation("prepare_training_data", std::move(training), false);
        n.computation("score_users", {own("prepare_training_data"), n.archive()}, true);
    } else {
        n.computation("score_users", std::move(training), true);
    }
    n.computation("create_activated_audiences", {own("activated_audiences.json"), own("score_users"), n.archive()}, true);
    n.script("get_lookalike_audience", "get_lookalike_audience_script.py");
    c.add_parameter("requested_audience.json");
    n.container("get_lookalike_audience", "run.py", "get_lookalike_audience_script.py",
                {own("activated_audiences.json"), own("requested_audience.json"), own("create_activated_audiences"),
                 n.archive()},
                true);
    n.computation("modelled_audience_insights", {own("create_activated_audiences"), own("ingest_segments"), own("ingest_demographics"),
                   own("compute_relevant_users"), n.archive()},
                  false);
    // The views read JSON files only: no package.
    n.computation("modelled_audience_insights_view", {own("modelled_audience_insights"), own("activated_audiences.json")}, true);
    n.computation("view_activated_audiences", {own("activated_audiences.json")}, true);
    n.computation("view_published_activated_audiences", {own("activated_audiences.json")}, true, "view.py");
    n.computation("compute_audience_sizes", {own("score_users"), n.archive()}, true);
    if (model_quality) {
        n.computation("retrieve_model_quality_report", {own("score_users"), n.archive()}, true);
    }

    if (debug) {
        // The copies follow a list of their own rather than the order of the containers.
        c.container_nodes.assign(std::begin(DEBUGGED), std::end(DEBUGGED));
        if (model_quality) c.container_nodes.emplace_back("retrieve_model_quality_report");
        c.add_debug_companions(ALL);
    }
    auto grants = grants_of(GRANTS, g.narrow_grants);
    if (split) {
        auto report = grants_of(REPORT_GRANTS, false);
        grants.insert(grants.end(), report.begin(), report.end());
    }
    c.add_permissions(grants);
    if (model_quality) c.add_permissions(grants_of(MODEL_QUALITY_GRANTS, false));
    if (c.has(fn::AUDIT_LOG_RETRIEVAL)) c.add_permissions(std::vector<media::Grant>{{{dr::RetrieveAuditLogPermission{}}, ALL}});
    if (c.has(fn::DEV_COMPUTATIONS)) {
        c.add_permissions(std::vector<media::Grant>{{{dr::ExecuteDevelopmentComputePermission{}}, Pu}});
    }
    c.add_authentication_method();
}

// The features a graph tests: one without debug copies has containers without the debug switch.
Features tested(const Features& features, const Graph& g) {
    Features out;
    out.reserve(features.size());
    for (const std::string& f : features) {
        if (g.worker_config || (f != fn::DEBUG_MODE)) out.push_back(f);
    }
    return out;
}

}  // namespace

media::Room compile(const RoomFields& record, const Features& features, const Graph& graph) {
    const Features room_features = tested(features, graph);
    Compiler c(record, room_features);
    add_compute_nodes(c, record, graph);
    return std::move(c).finish(false);
}

}  // namespace zrc::lookalike_media::v0_shape
