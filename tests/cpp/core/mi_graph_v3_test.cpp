// The compute graph of media insights computations v3 to v5: excluded audiences, model
// evaluation for the platform's model quality service, and from v4 on tables as Parquet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json.hpp"
#include "mi_support.hpp"
#include "zrc/media_insights/versions.hpp"

namespace {

using namespace mi_test;
namespace v0_shape = zrc::media_insights::v0_shape;
namespace v3 = zrc::media_insights::v3;
namespace v4 = zrc::media_insights::v4;
namespace v5 = zrc::media_insights::v5;
using Strings = std::vector<std::string>;

const v0_shape::Graph& graph_of(const std::string& version) {
    static const v0_shape::Graph* const graphs[] = {&v3::V3::graph, &v4::V4::graph, &v5::V5::graph};
    return *graphs[version[1] - '3'];
}

dr::DataRoom compiled(const std::string& version, const Strings& features, const Members& overrides = {}) {
    const auto record = zrc::json::from_str<v3::MediaInsightsComputeV3>(object(with(compute_members("v2"), overrides)));
    return v0_shape::compile(record, features, graph_of(version));
}

const Strings& ALWAYS = ALWAYS_CONTAINERS;
const Strings LOOKALIKE = {"prepare_training_data", "score_users", "score_users_for_model_evaluation",
                           "persist_lookalike_audience_users"};
const Strings ACTIVATION = {"get_audiences_for_advertiser", "get_audiences_for_publisher",
                            "compute_available_audiences", "get_audience_user_list"};


TEST(MediaInsightsGraphV3, ValidationAndResources) {
    for (const std::string& version : Strings{"v3", "v4", "v5"}) {
        const auto room = compiled(version, {});
        const Strings all = ids(room);
        const auto at = std::ranges::find(all, "audiences_validation");
        // From v4 on the audiences are validated into Parquet, with a log node of their own.
        const bool parquet = version != "v3";
        EXPECT_EQ(*(at + 1), parquet ? "audiences_validation_log" : "audiences_validation_report") << version;
        const auto validation = image(room, "audiences_validation").command;
        EXPECT_NE(std::ranges::find(validation, parquet ? "/output/dataset.parquet" : "/output/dataset.csv"),
                  validation.end());
        EXPECT_EQ(python_containers(room), ALWAYS);
        for (const auto& name : ALWAYS) {
            EXPECT_EQ(image(room, name).minimum_container_memory_size.has_value(), !parquet) << version << name;
        }
        EXPECT_EQ(content(room, "lm_dav_config.json"),
                  R"({"modelEvaluation":null,"enableDebugMode":false,"enableRetargeting":false,"enableInsights":false,)"
                  R"("enableLookalike":false,"hideAbsoluteValuesFromInsights":false,"enableExclusionTargeting":false})");
    }
}

TEST(MediaInsightsGraphV3, ContainersPerFeatureSet) {
    const std::vector<std::pair<Strings, Strings>> cases = {
        {{"ENABLE_EXCLUSION_TARGETING"}, ACTIVATION},
        {{"ENABLE_LOOKALIKE", "ENABLE_INSIGHTS"}, join({LOOKALIKE, {"compute_insights"}, ACTIVATION})},
        {{"ENABLE_LOOKALIKE", "ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"},
         join({LOOKALIKE, ACTIVATION, {"get_audience_user_list_for_advertiser", "retrieve_model_quality_report"}})},
        {{"ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_EXCLUSION_TARGETING"}, ACTIVATION},
        {{"ENABLE_BATCHED_XGB_TRAINING", "ENABLE_UPDATED_INSIGHTS_PRIVACY_POLICY", "FIXED_SEED_AUDIENCE_SIZE_FILTER_BUG",
          "enable_exclusion_targeting"}, {}},
    };
    for (const auto& [features, added] : cases) {
        for (const std::string& version : Strings{"v3", "v5"}) {
            EXPECT_EQ(python_containers(compiled(version, features)), join({ALWAYS, added}))
                << version << " " << ::testing::PrintToString(features);
        }
    }
}

TEST(MediaInsightsGraphV3, Mounts) {
    const std::string archive = "zt_media_dav.tar.gz<-zt_media_dav", config = "lm_dav_config.json";
    const Strings list_head = {"run.py<-get_audience_user_list_script.py", "activated_audiences.json",
                               "requested_audience.json", archive, config, "ingest_matching"};
    const std::vector<std::tuple<Strings, std::string, Strings>> cases = {
        {{"ENABLE_EXCLUSION_TARGETING"}, "compute_available_audiences",
         {"run.py<-compute_available_audiences_script.py", "ingest_matching", archive, config, "overlap_basic"}},
        {{"ENABLE_LOOKALIKE"}, "compute_available_audiences",
         {"run.py<-compute_available_audiences_script.py", "score_users", archive, config}},
        {{"ENABLE_RETARGETING", "ENABLE_EXCLUSION_TARGETING", "ENABLE_LOOKALIKE"}, "compute_available_audiences",
         {"run.py<-compute_available_audiences_script.py", "score_users", "ingest_matching", archive, config,
          "overlap_basic"}},
        {{"ENABLE_EXCLUSION_TARGETING", "ENABLE_RETARGETING"}, "get_audience_user_list",
         join({list_head, {"overlap_basic"}})},
        {{"ENABLE_LOOKALIKE"}, "get_audience_user_list", join({list_head, {"persist_lookalike_audience_users"}})},
        {{"ENABLE_RETARGETING", "ENABLE_EXCLUSION_TARGETING", "ENABLE_LOOKALIKE", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"},
         "get_audience_user_list_for_advertiser",
         {"run.py<-get_audience_user_list_for_advertiser_script.py", "get_audiences_for_advertiser",
          "requested_audience.json", archive, config, "ingest_matching", "persist_lookalike_audience_users",
          "overlap_basic"}},
        {{"ENABLE_LOOKALIKE", "ENABLE_MODEL_PERFORMANCE_EVALUATION"}, "retrieve_model_quality_report",
         {"run.py<-retrieve_model_quality_report_script.py", "score_users", "score_users_for_model_evaluation", archive,
          config}},
        {{"ENABLE_LOOKALIKE"}, "score_users_for_model_evaluation",
         {"run.py<-score_users_for_model_evaluation_script.py", "prepare_training_data", archive, config}},
    };
    for (const auto& [features, node, expected] : cases) {
        EXPECT_EQ(mounts(compiled("v4", features), node), expected) << node << ::testing::PrintToString(features);
    }
}

const Strings BASE = {"RetrieveDataRoom", "UpdateDataRoomStatus", "RetrievePublishedDatasets",
                      "Exec compute_overlap_statistics", "Retrieve compute_overlap_statistics"};

TEST(MediaInsightsGraphV3, Permissions) {
    const Strings everything = {"ENABLE_LOOKALIKE", "ENABLE_EXCLUSION_TARGETING", "ENABLE_INSIGHTS",
                                "ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD",
                                "ENABLE_DATA_PARTNER"};
    const auto room = compiled("v3", everything);
    EXPECT_EQ(permissions(room, "permission_advertiser_adv@a"),
              join({BASE, {"RetrieveAuditLog", "ExecuteDevelopmentCompute", "Exec compute_insights",
                           "Retrieve compute_insights", "Exec compute_available_audiences",
                           "Retrieve compute_available_audiences", "Exec get_audiences_for_advertiser",
                           "Retrieve get_audiences_for_advertiser", "LeafCrud activated_audiences.json",
                           "Exec get_audience_user_list_for_advertiser", "Retrieve get_audience_user_list_for_advertiser"}}));
    EXPECT_EQ(permissions(room, "permission_data_partner_dp@d"),
              (Strings{"RetrieveDataRoom", "RetrievePublishedDatasets", "Exec compute_overlap_statistics",
                       "Retrieve compute_overlap_statistics", "RetrieveAuditLog", "Exec ingest_audiences_report",
                       "Retrieve ingest_audiences_report", "Exec audiences_validation_report",
                       "Retrieve audiences_validation_report", "LeafCrud audiences", "Exec compute_insights",
                       "Exec compute_available_audiences", "Exec get_audiences_for_advertiser"}));
    // The model quality report is the service's alone; the service is the room's last participant.
    const std::string service = "permission_zantrel_model-quality-service@zantrel.com";
    EXPECT_EQ(ids(room).back(), service);
    EXPECT_EQ(permissions(room, service), (Strings{"Exec retrieve_model_quality_report", "Retrieve retrieve_model_quality_report",
                                                   "RetrieveDataRoom", "RetrievePublishedDatasets"}));
    EXPECT_EQ(std::get<dr::UserPermission>(element(room, service).element).email, "model-quality-service@zantrel.com");
    for (const char* user : {"permission_observer_obs@o", "permission_publisher_pub@p"}) {
        const auto granted = permissions(room, user);
        EXPECT_EQ(std::ranges::count(granted, "Exec retrieve_model_quality_report"), 0) << user;
    }
    // Without lookalike models there is nothing to evaluate, and no service participant.
    const auto without = ids(compiled("v5", {"ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_RETARGETING"}));
    EXPECT_EQ(without.back(), "permission_agency_agency@g");
    EXPECT_EQ(permissions(compiled("v4", {}), "permission_advertiser_adv@a"),
              join({BASE, {"RetrieveAuditLog", "Exec ingest_audiences_report", "Retrieve ingest_audiences_report",
                           "Exec audiences_validation_report", "Retrieve audiences_validation_report",
                           "LeafCrud audiences"}}));
}

// A v0 room with lookalike models under evaluation, upgraded, gains the model quality service.
TEST(MediaInsightsGraphV3, UpgradedRoomsGainTheService) {
    const Strings features = {"ENABLE_LOOKALIKE", "ENABLE_MODEL_PERFORMANCE_EVALUATION"};
    EXPECT_EQ(ids(compile(room("v0", features))).back(), "permission_agency_agency@g");
    auto upgraded = mi::convert_any_to_latest(std::move(mi::MediaInsightsDav::from_json(room("v0", features)).inner()));
    const auto& record = std::get<v5::V5::Compute>(*upgraded.compute.known);
    const auto compiled_room = v0_shape::compile(record, upgraded.features, graph_of("v5"));
    EXPECT_EQ(ids(compiled_room).back(), "permission_zantrel_model-quality-service@zantrel.com");
}

// The versions name their assets: the scripts that read no table keep their first version's text.
TEST(MediaInsightsGraphV3, Assets) {
    const auto& v3s = v3::V3::graph.scripts;
    const auto& v4s = v4::V4::graph.scripts;
    EXPECT_EQ(v4s.asset("compute_overlap_statistics"), "media_insights/v0/scripts/compute_overlap_statistics.py");
    EXPECT_EQ(v4s.asset("get_audiences_for_publisher"), "media_insights/v0/scripts/get_audiences_for_publisher.py");
    EXPECT_EQ(v4s.asset("get_audiences_for_advertiser"), v3s.asset("get_audiences_for_advertiser"));
    EXPECT_EQ(v4s.asset("retrieve_model_quality_report"), v3s.asset("retrieve_model_quality_report"));
    EXPECT_EQ(v3s.asset("compute_insights"), "media_insights/v1/scripts/compute_insights.py");
    EXPECT_EQ(v4s.asset("ingest_matching"), "media_insights/v4/scripts/ingest_matching.py");
    EXPECT_EQ(v5::V5::graph.archive, "media_insights/v5/zt_media_dav.tar.gz");
    EXPECT_EQ(v5::V5::graph.scripts.asset("score_users"), v4s.asset("score_users"));
    EXPECT_EQ(compile_error(room("v3")), "ok");
}

}  // namespace
