// The compute graph of Audience Builder v2 and v3 rooms: the room's Python environment around
// every computation, the validated tables, the node builders, the debug companions and the
// grants of each role.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "mi_support.hpp"
#include "zrc/ab_media/shared/config.hpp"
#include "zrc/ab_media/v3/version.hpp"
#include "zrc/media_insights/v3/version.hpp"

namespace {

using namespace mi_test;
namespace ab = zrc::ab_media;
namespace env = zrc::ab_media::v2_shape;
using Strings = std::vector<std::string>;

constexpr std::string_view SERVICE = "permission_zantrel_model-quality-service@zantrel.com";

const env::Graph& graph_of(std::string_view version) { return version == "v2" ? ab::v2::V2::graph : ab::v3::V3::graph; }

// The computation record has the members of media insights' from v2 on.
dr::DataRoom compiled(std::string_view version, const Strings& features, const Members& overrides = {}) {
    const auto record = zrc::json::from_str<zrc::media_insights::v3::MediaInsightsComputeV3>(
        object(with(compute_members("v2"), overrides)));
    return env::compile(graph_of(version), record, features);
}

const Strings ALL_FEATURES = {"ENABLE_LOOKALIKE_AUDIENCES", "ENABLE_INSIGHTS", "ENABLE_REMARKETING",
                              "ENABLE_RULE_BASED_AUDIENCES", "ENABLE_MODEL_PERFORMANCE_EVALUATION",
                              "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD", "ENABLE_DEBUG_MODE"};

// The containers that run a script in the room's environment (not the validation's), in order.
Strings environment_containers(const dr::DataRoom& room) {
    Strings out;
    for (const auto& e : elements(room)) {
        const auto* n = std::get_if<dr::ComputeNode>(&e.element);
        if (!n || !std::holds_alternative<dr::ComputeNodeBranch>(n->node)) continue;
        const auto& b = std::get<dr::ComputeNodeBranch>(n->node);
        if (b.output_format != dr::ComputeNodeOutputFormat::Zip) continue;
        const Strings m = mounts(room, e.id);
        if (std::ranges::count(m, "custom_environment<-zt_media_dav_python_env_create") &&
            std::ranges::count(m, "env_activation.sh<-" + e.id + "_env_activation_script")) {
            out.push_back(e.id);
        }
    }
    return out;
}

// The element ids, without the validation nodes of the tables.
Strings ids_without_validation(const dr::DataRoom& room) {
    Strings out;
    for (const std::string& id : ids(room)) {
        if (id.find("validation") == std::string::npos) out.push_back(id);
    }
    return out;
}

std::ptrdiff_t position(const dr::DataRoom& room, std::string_view id) {
    const Strings all = ids(room);
    return std::ranges::find(all, id) - all.begin();
}

Strings computation(std::string_view name, std::string_view script_suffix = "_script.py") {
    return {std::string(name) + std::string(script_suffix), std::string(name) + "_env_activation_script",
            std::string(name)};
}

TEST(AbV23Graph, PlainRoomHoldsTheEnvironmentTheValidatedTablesAndFourComputations) {
    for (std::string_view version : {"v2", "v3"}) {
        SCOPED_TRACE(version);
        const dr::DataRoom room = compiled(version, {});
        const Strings expected = join({
            {"config.json", "zt_media_dav_python_env_creation_script", "zt_media_dav_python_env_requirements",
             "zt_media_dav_python_env_create", "zt_media_dav_python_env_report", "zt_media_dav",
             "attestation_specification-driver", "attestation_specification-python", "audiences", "matching",
             "segments", "demographics", "embeddings", "audiences.json"},
            computation("ingest_embeddings", "_script"),
            computation("compute_relevant_users"),
            computation("compute_overlap"),
            computation("compute_overlap_statistics"),
            computation("get_data_attributes"),
            {"authentication_method", "permission_advertiser_adv@a", "permission_publisher_pub@p",
             "permission_observer_obs@o", "permission_agency_agency@g", std::string(SERVICE)},
        });
        EXPECT_EQ(ids_without_validation(room), expected);
        // Each table's validation follows its leaf.
        EXPECT_LT(position(room, "audiences"), position(room, "audiences_validation"));
        EXPECT_LT(position(room, "audiences_validation"), position(room, "matching"));
        EXPECT_LT(position(room, "demographics_validation"), position(room, "embeddings"));
        EXPECT_EQ(content(room, "config.json"), ab::shared::AbMediaConfigV0::of_room(std::nullopt, Strings{}).to_json());
        EXPECT_EQ(content(room, "zt_media_dav_python_env_requirements").size(), 194U);
        // v2 gives each table an environment of its own, v3 one for all.
        EXPECT_EQ(position(room, "matching_validation_env_report") < position(room, "authentication_method"),
                  version == "v2");
        EXPECT_EQ(position(room, "__validation_python_env_env_report") < position(room, "authentication_method"),
                  version == "v3");
    }
}

TEST(AbV23Graph, ComputationsRunInTheRoomsEnvironment) {
    const dr::DataRoom room = compiled("v3", {});
    const cc::StaticImage overlap = image(room, "compute_overlap");
    EXPECT_EQ(overlap.command, (Strings{"bash", "/input/env_activation.sh", "/input/run.py"}));
    EXPECT_EQ(mounts(room, "compute_overlap"),
              (Strings{"run.py<-compute_overlap_script.py", "ingest_matching<-matching_validation",
                       "ingest_audiences<-audiences_validation", "zt_media_dav.tar.gz<-zt_media_dav",
                       "custom_environment<-zt_media_dav_python_env_create",
                       "env_activation.sh<-compute_overlap_env_activation_script"}));
    EXPECT_EQ(branch(room, "compute_overlap").dependencies,
              (Strings{"compute_overlap_script.py", "matching_validation", "audiences_validation", "zt_media_dav",
                       "zt_media_dav_python_env_create", "compute_overlap_env_activation_script"}));
    EXPECT_FALSE(overlap.enable_logs_on_error);
    EXPECT_FALSE(overlap.minimum_container_memory_size.has_value());
    EXPECT_FALSE(overlap.extra_chunk_cache_size_to_available_memory_ratio.has_value());
    EXPECT_EQ(branch(room, "compute_overlap").attestation_specification_id, "attestation_specification-python");
    EXPECT_EQ(branch(room, "compute_overlap_env_activation_script").attestation_specification_id,
              "attestation_specification-driver");
    // The ingestion's script node has no ".py" and is mounted as the ingestion script.
    EXPECT_EQ(mounts(room, "ingest_embeddings").front(), "ingest.py<-ingest_embeddings_script");
    EXPECT_EQ(image(room, "ingest_embeddings").command.back(), "/input/ingest.py");

    const dr::DataRoom debug = compiled("v3", {"ENABLE_DEBUG_MODE"});
    EXPECT_TRUE(image(debug, "compute_overlap").enable_logs_on_success);
    EXPECT_EQ(mounts(debug, "compute_overlap_log"), Strings{"upstream<-compute_overlap"});
    EXPECT_FALSE(compiled("v3", {"enable_debug_mode", "ENABLE_DEBUG_MODE "}).initial_configuration->elements.empty());
    EXPECT_FALSE(image(compiled("v3", {"enable_debug_mode", "ENABLE_DEBUG_MODE "}), "compute_overlap")
                     .enable_logs_on_error);
}

TEST(AbV23Graph, AContainerWhoseScriptPathNamesNoFileIsRefused) {
    const auto record = zrc::json::from_str<zrc::media_insights::v3::MediaInsightsComputeV3>(
        object(compute_members("v2")));
    const auto& view = record;
    const Strings features;
    struct Case {
        std::string path;
        std::string result;
    };
    for (const Case& c : {Case{"/input/view.py", "/input/view.py"}, Case{"run.py", "/input/run.py"},
                          Case{"/input//run.py/.", "/input/run.py"}, Case{"/", "Unable to get file name"},
                          Case{"", "Unable to get file name"}, Case{"/input/..", "Unable to get file name"}}) {
        SCOPED_TRACE(c.path);
        env::AbMediaCompilerV2 compiler(view, features, ab::v3::V3::graph);
        const std::string error = error_of([&] {
            compiler.add_container_node({.name = "n", .script_path = c.path, .skip_resource_settings = true});
        });
        if (error != "ok") {
            EXPECT_EQ(error, c.result);
            continue;
        }
        const dr::DataRoom room = std::move(compiler).finish(false).data_room();
        const auto& elements = room.initial_configuration->elements;
        const auto node = std::ranges::find(elements, std::string("n"), &dr::ConfigurationElement::id);
        ASSERT_NE(node, elements.end());
        const auto& branch = std::get<dr::ComputeNodeBranch>(std::get<dr::ComputeNode>(node->element).node);
        const auto config = zrc::wire::decode_length_delimited<cc::ContainerWorkerConfiguration>(branch.config);
        EXPECT_EQ(std::get<cc::StaticImage>(config.configuration).command.back(), c.result);
    }
}

TEST(AbV23Graph, FeaturesChooseTheComputationsAndDebugModeAddsCompanionsInTheirOrder) {
    const Strings always = {"ingest_embeddings", "compute_relevant_users", "compute_overlap",
                            "compute_overlap_statistics", "get_data_attributes"};
    const Strings lookalike = {"prepare_user_data",
                               "score_users",
                               "score_users_for_model_evaluation",
                               "estimate_audience_size_for_advertiser_lal",
                               "estimate_audience_size_for_publisher_lal",
                               "get_lookalike_audience_statistics_id",
                               "get_audience_user_list_for_publisher_lal",
                               "create_audience_user_list_lal",
                               "run_create_audience_user_list_lal"};
    const Strings audiences = {"get_audiences_for_advertiser",         "get_audiences_for_publisher",
                               "get_audience_user_list_for_publisher", "create_audience_user_list",
                               "run_create_audience_user_list",        "estimate_audience_size_for_advertiser",
                               "estimate_audience_size_for_publisher"};
    struct Case {
        Strings features;
        Strings containers;
    };
    const Case cases[] = {
        {{"ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD", "ENABLE_DATA_PARTNER"},
         always},
        {{"ENABLE_LOOKALIKE_AUDIENCES"}, join({always, lookalike, audiences})},
        {{"ENABLE_REMARKETING"}, join({always, audiences})},
        {{"ENABLE_RULE_BASED_AUDIENCES", "ENABLE_INSIGHTS"}, join({always, {"compute_insights"}, audiences})},
        {ALL_FEATURES,
         join({always, lookalike, {"get_audience_user_list_for_advertiser_lal", "compute_insights"}, audiences,
               {"get_audience_user_list_for_advertiser", "retrieve_model_quality_report"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.features));
        Strings features = c.features;
        if (features != ALL_FEATURES) features.push_back("ENABLE_DATA_PARTNER");
        EXPECT_EQ(environment_containers(compiled("v3", features, {})), c.containers);
    }
    const dr::DataRoom room = compiled("v3", ALL_FEATURES);
    const Strings containers = environment_containers(room);
    ASSERT_EQ(containers.size(), 25U);
    // The companions come after the last computation, a log and a timer report per computation.
    Strings companions;
    for (const std::string& name : containers) {
        companions.push_back(name + "_log");
        companions.push_back(name + "_timer_report");
    }
    const Strings all = ids(room);
    const auto first = std::ranges::find(all, companions.front());
    ASSERT_NE(first, all.end());
    EXPECT_EQ(*(first - 1), "retrieve_model_quality_report");
    EXPECT_EQ(Strings(first, first + 50), companions);
    EXPECT_EQ(*(first + 50), "authentication_method");
    // The parameters of the audience requests come before the audience computations.
    EXPECT_EQ(position(room, "lal_audience.json") + 1, position(room, "get_audiences_for_advertiser_script.py"));
    EXPECT_EQ(mounts(room, "get_audiences_for_publisher"),
              (Strings{"view.py<-get_audiences_for_publisher_script.py", "audiences.json", "config.json",
                       "zt_media_dav.tar.gz<-zt_media_dav", "custom_environment<-zt_media_dav_python_env_create",
                       "env_activation.sh<-get_audiences_for_publisher_env_activation_script"}));
    // Both triggers run one text, each from a script node of its own.
    EXPECT_EQ(content(room, "run_create_audience_user_list_script.py"),
              content(room, "run_create_audience_user_list_lal_script.py"));
}

TEST(AbV23Graph, LookalikeListsReadTheOverlapWhenTheRoomTargetsAdvertiserOrRuleBasedAudiences) {
    for (const Strings& extra : {Strings{}, Strings{"ENABLE_REMARKETING"}, Strings{"ENABLE_RULE_BASED_AUDIENCES"},
                                 Strings{"ENABLE_REMARKETING_", "enable_rule_based_audiences"}}) {
        SCOPED_TRACE(testing::PrintToString(extra));
        Strings features = join({{"ENABLE_LOOKALIKE_AUDIENCES", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"}, extra});
        const dr::DataRoom room = compiled("v2", features);
        const bool overlap = extra.size() == 1;
        for (std::string_view node : {"get_audience_user_list_for_publisher_lal",
                                      "get_audience_user_list_for_advertiser_lal"}) {
            const Strings m = mounts(room, node);
            ASSERT_EQ(m.size(), overlap ? 9U : 8U);
            EXPECT_EQ(m[6] == "compute_overlap", overlap);
        }
    }
}

TEST(AbV23Graph, LeavesAreRateLimitedByTheRecordAndTablesValidatedWithTheMatchingFormat) {
    const dr::DataRoom plain = compiled("v3", {});
    const dr::DataRoom limited = compiled("v3", {"ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET"},
                                          {{"rateLimitPublishDataNumPerWindow", "3"}});
    for (std::string_view leaf : {"audiences", "matching", "segments", "demographics", "embeddings"}) {
        SCOPED_TRACE(leaf);
        EXPECT_FALSE(node(plain, leaf).rate_limiting.has_value());
        const auto& window = std::get<dr::WindowRateLimitingConfig>(node(limited, leaf).rate_limiting->method);
        EXPECT_EQ(window.time_window_seconds, 604800U);
        EXPECT_EQ(window.num_max_executions, 3U);
    }
    EXPECT_FALSE(node(limited, "audiences.json").rate_limiting.has_value());
    EXPECT_TRUE(std::get<dr::ComputeNodeLeaf>(node(plain, "matching").node).is_required);
    EXPECT_FALSE(std::get<dr::ComputeNodeLeaf>(node(plain, "segments").node).is_required);

    const std::string hashed =
        content(compiled("v3", {}, {{"hashMatchingIdWith", R"("SHA256_HEX")"}}), "audiences_validation_config");
    EXPECT_NE(hashed.find(R"({"name":"matching_id","formatType":"HASH_SHA256_HEX","allowNull":false})"),
              std::string::npos);
    EXPECT_NE(hashed.find(R"("uniqueness":{"uniqueKeys":[{"columns":[0,1]}]})"), std::string::npos);
    EXPECT_NE(content(compiled("v3", {}, {{"hashMatchingIdWith", R"("SHA256_HEX")"}}), "matching_validation_config")
                  .find(R"({"name":"matching_id","formatType":"HASH_SHA256_HEX")"),
              std::string::npos);
    EXPECT_NE(content(plain, "matching_validation_config").find(R"({"name":"matching_id","formatType":"EMAIL")"),
              std::string::npos);
}

const Strings ENV_REPORT = {"Exec zt_media_dav_python_env_report", "Retrieve zt_media_dav_python_env_report"};
const Strings SHARED_VALIDATION_REPORT = {"Exec __validation_python_env_env_report",
                                          "Retrieve __validation_python_env_env_report"};

Strings pair(const std::string& node) { return {"Exec " + node, "Retrieve " + node}; }

TEST(AbV23Graph, EveryRoleHoldsItsGrantsInOrder) {
    const dr::DataRoom v3 = compiled("v3", {});
    const Strings reader = {"RetrieveDataRoom", "RetrievePublishedDatasets"};
    const Strings updater = {"RetrieveDataRoom", "UpdateDataRoomStatus", "RetrievePublishedDatasets"};
    EXPECT_EQ(permissions(v3, "permission_advertiser_adv@a"),
              join({ENV_REPORT, updater, pair("compute_overlap_statistics"), {"RetrieveAuditLog"},
                    SHARED_VALIDATION_REPORT, pair("audiences_validation_report"), {"LeafCrud audiences"}}));
    EXPECT_EQ(permissions(v3, "permission_publisher_pub@p"),
              join({ENV_REPORT, {"RetrieveDataRoom", "UpdateDataRoomStatus", "RetrievePublishedDatasets"},
                    pair("compute_overlap_statistics"), {"LeafCrud matching"}, pair("matching_validation_report"),
                    {"LeafCrud segments"}, pair("segments_validation_report"), {"LeafCrud demographics"},
                    pair("demographics_validation_report"), {"LeafCrud embeddings", "RetrieveAuditLog"},
                    SHARED_VALIDATION_REPORT, {"ExecuteDevelopmentCompute"}}));
    EXPECT_EQ(permissions(v3, "permission_observer_obs@o"),
              join({ENV_REPORT, reader, pair("compute_overlap_statistics"), {"RetrieveAuditLog"},
                    SHARED_VALIDATION_REPORT}));
    EXPECT_EQ(permissions(v3, "permission_agency_agency@g"),
              join({ENV_REPORT, {"RetrieveDataRoom", "UpdateDataRoomStatus", "RetrievePublishedDatasets"},
                    pair("compute_overlap_statistics"), {"RetrieveAuditLog"}, SHARED_VALIDATION_REPORT}));
    EXPECT_EQ(permissions(v3, SERVICE), ENV_REPORT);

    // v2: each table's own environment report, for its publisher alone.
    const dr::DataRoom v2 = compiled("v2", {});
    EXPECT_EQ(permissions(v2, "permission_publisher_pub@p"),
              join({ENV_REPORT, {"RetrieveDataRoom", "UpdateDataRoomStatus", "RetrievePublishedDatasets"},
                    pair("compute_overlap_statistics"), {"LeafCrud matching"}, pair("matching_validation_report"),
                    pair("matching_validation_env_report"), {"LeafCrud segments"}, pair("segments_validation_report"),
                    pair("segments_validation_env_report"), {"LeafCrud demographics"},
                    pair("demographics_validation_report"), pair("demographics_validation_env_report"),
                    {"LeafCrud embeddings", "RetrieveAuditLog", "ExecuteDevelopmentCompute"}}));
    EXPECT_EQ(permissions(v2, "permission_observer_obs@o"),
              join({ENV_REPORT, reader, pair("compute_overlap_statistics"), {"RetrieveAuditLog"}}));
}

TEST(AbV23Graph, DataPartnersOwnTheAudiencesAndReadNoAudienceResults) {
    const dr::DataRoom room = compiled("v3", {"ENABLE_DATA_PARTNER", "ENABLE_INSIGHTS", "ENABLE_REMARKETING"});
    const Strings partner = permissions(room, "permission_data_partner_dp@d");
    const Strings base = {"Exec zt_media_dav_python_env_report", "Retrieve zt_media_dav_python_env_report",
                          "RetrieveDataRoom", "RetrievePublishedDatasets", "Exec compute_overlap_statistics",
                          "Retrieve compute_overlap_statistics", "RetrieveAuditLog"};
    // The grants on the audiences' ingestion report remain though the room has no such node:
    // stored rooms carry them.
    EXPECT_EQ(partner, join({base, SHARED_VALIDATION_REPORT, pair("ingest_audiences_report"),
                             pair("audiences_validation_report"),
                             {"LeafCrud audiences", "Exec compute_insights", "Exec get_audiences_for_advertiser"}}));
    EXPECT_EQ(position(room, "ingest_audiences_report"), static_cast<std::ptrdiff_t>(ids(room).size()));
    const Strings advertiser = permissions(room, "permission_advertiser_adv@a");
    EXPECT_EQ(std::ranges::count(advertiser, "LeafCrud audiences"), 0);
    EXPECT_EQ(error_of([] { compiled("v3", {"ENABLE_DATA_PARTNER"}, {{"dataPartnerEmails", "null"}}); }),
              "Data partner emails not provided");
}

TEST(AbV23Graph, ModelQualityIsForTheServiceAndInDebugModeForEveryUser) {
    const Strings quality = join({pair("retrieve_model_quality_report"), {"RetrieveDataRoom", "RetrievePublishedDatasets"}});
    const dr::DataRoom plain = compiled("v2", {"ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_LOOKALIKE_AUDIENCES"});
    EXPECT_EQ(permissions(plain, SERVICE), join({ENV_REPORT, quality}));
    const Strings observer = permissions(plain, "permission_observer_obs@o");
    EXPECT_EQ(std::ranges::count(observer, "Exec retrieve_model_quality_report"), 0);

    const dr::DataRoom debug =
        compiled("v2", {"ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_LOOKALIKE_AUDIENCES", "ENABLE_DEBUG_MODE"});
    const Strings debug_observer = permissions(debug, "permission_observer_obs@o");
    EXPECT_EQ(Strings(debug_observer.end() - 4, debug_observer.end()), quality);
    EXPECT_EQ(std::ranges::count(debug_observer, "RetrieveDataRoom"), 2);
    // The debug grants: the companions of every computation, then every table's validation.
    const auto first = std::ranges::find(debug_observer, "Exec ingest_embeddings_log");
    ASSERT_NE(first, debug_observer.end());
    EXPECT_EQ(Strings(first, first + 4), (Strings{"Exec ingest_embeddings_log", "Retrieve ingest_embeddings_log",
                                                  "Exec ingest_embeddings_timer_report",
                                                  "Retrieve ingest_embeddings_timer_report"}));
    const auto validation = std::ranges::find(debug_observer, "Exec audiences_validation");
    ASSERT_NE(validation, debug_observer.end());
    EXPECT_EQ(*(validation - 1), "Retrieve retrieve_model_quality_report_timer_report");
    EXPECT_EQ(*(validation + 15), "Retrieve demographics_validation_log");
    EXPECT_EQ(*(validation + 16), "RetrieveDataRoom");

    // Without lookalike audiences the evaluation adds nothing; the download still lets the
    // advertiser and the agency run development computations.
    const dr::DataRoom download =
        compiled("v3", {"ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"});
    EXPECT_EQ(permissions(download, SERVICE), ENV_REPORT);
    EXPECT_EQ(permissions(download, "permission_advertiser_adv@a").at(10), "ExecuteDevelopmentCompute");
    EXPECT_EQ(std::ranges::count(permissions(download, "permission_observer_obs@o"), "ExecuteDevelopmentCompute"), 0);
}

}  // namespace
