// The compute graphs of media insights computations v0 to v2: which nodes each feature set adds,
// in which order, what they mount, who may use them, and the room-level checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mi_support.hpp"
#include "zrc/assets.hpp"

namespace {

using namespace mi_test;
using Strings = std::vector<std::string>;

const Strings VERSIONS = {"v0", "v1", "v2"};

const Strings BASE_ELEMENTS = {
    "lm_dav_config.json", "zt_media_dav", "attestation_specification-driver", "attestation_specification-python",
    "audiences", "__validation_script", "__validation_check", "audiences_validation_config", "audiences_validation",
    "audiences_validation_report", "audiences_validation_check", "matching", "segments", "demographics", "embeddings",
    "activated_audiences.json", "ingest_demographics_script", "ingest_demographics", "ingest_segments_script",
    "ingest_segments", "ingest_embeddings_script", "ingest_embeddings", "ingest_audiences_script", "ingest_audiences",
    "ingest_matching_script", "ingest_matching", "ingest_audiences_report", "compute_relevant_users_script.py",
    "compute_relevant_users", "overlap_basic_script.py", "overlap_basic", "compute_overlap_statistics_script.py",
    "compute_overlap_statistics", "authentication_method"};

Strings with_users(Strings ids, std::string_view version) {
    for (const char* user : {"permission_advertiser_adv@a", "permission_publisher_pub@p", "permission_observer_obs@o",
                             "permission_agency_agency@g"})
        ids.emplace_back(user);
    (void)version;
    return ids;
}

TEST(MediaInsightsGraph, WithoutFeatures) {
    for (const auto& version : VERSIONS) {
        const auto compiled = compile(room(version));
        EXPECT_EQ(ids(compiled), with_users(BASE_ELEMENTS, version)) << version;
        EXPECT_EQ(compiled.id, "room-id");
        EXPECT_EQ(compiled.description, compiled.name);
        EXPECT_TRUE(std::holds_alternative<dr::AffectedDataOwnersApprovePolicy>(compiled.governance_protocol->policy));
        EXPECT_EQ(content(compiled, "zt_media_dav"),
                  zrc::assets::get("media_insights/" + version + "/zt_media_dav.tar.gz"));
        const auto& leaf = node(compiled, "audiences");
        EXPECT_TRUE(std::get<dr::ComputeNodeLeaf>(leaf.node).is_required);
        EXPECT_FALSE(leaf.rate_limiting);
    }
}

// The Python containers of each feature set: which exist, in the order of the room.
struct GraphCase {
    std::string version;
    Strings features;
    Strings added;  // after the eight containers every room has
};

const Strings& ALWAYS = ALWAYS_CONTAINERS;
const Strings LOOKALIKE = {"prepare_training_data", "score_users", "persist_lookalike_audience_users"};
const Strings ACTIVATION = {"get_audiences_for_advertiser", "get_audiences_for_publisher",
                            "compute_available_audiences", "get_audience_user_list"};


TEST(MediaInsightsGraph, ContainersPerFeatureSet) {
    const std::vector<GraphCase> cases = {
        {"v1", {"ENABLE_INSIGHTS"}, {"compute_insights"}},
        {"v1", {"ENABLE_RETARGETING"}, ACTIVATION},
        {"v0", {"ENABLE_LOOKALIKE"}, join({LOOKALIKE, ACTIVATION})},
        {"v1", {"ENABLE_LOOKALIKE", "ENABLE_INSIGHTS"}, join({LOOKALIKE, {"compute_insights"}, ACTIVATION})},
        // Model evaluation needs lookalike models; with them its node follows the activation.
        {"v1", {"ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_RETARGETING"}, ACTIVATION},
        {"v0", {"ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_LOOKALIKE"},
         join({LOOKALIKE, ACTIVATION, {"retrieve_model_quality_report"}})},
        {"v2", {"ENABLE_LOOKALIKE", "ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"},
         join({LOOKALIKE, ACTIVATION, {"get_audience_user_list_for_advertiser", "retrieve_model_quality_report"}})},
        // The advertiser's download exists only beside the activation, and only from v2 on.
        {"v2", {"ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"}, {}},
        {"v1", {"ENABLE_RETARGETING", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"}, ACTIVATION},
        // Names count whole and in their case only; creation's other names switch nothing.
        {"v2", {"enable_lookalike", " ENABLE_INSIGHTS", "ENABLE_TIMER_REPORT", "NOISY_OUTPUTS",
                "ENABLE_EXCLUDE_SEED_AUDIENCE", "HIDE_ABSOLUTE_VALUES_FROM_INSIGHTS"}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(python_containers(compile(room(c.version, c.features))), join({ALWAYS, c.added}))
            << c.version << " " << ::testing::PrintToString(c.features);
    }
}

TEST(MediaInsightsGraph, ActivationElementsAndScripts) {
    const auto compiled = compile(room("v2", {"ENABLE_RETARGETING", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"}));
    const Strings all = ids(compiled);
    const auto at = std::ranges::find(all, "compute_overlap_statistics");
    // Each computation's script comes first; the two user lists each get their parameter.
    EXPECT_EQ(Strings(at + 1, at + 13),
              (Strings{"get_audiences_for_advertiser_script.py", "get_audiences_for_advertiser",
                       "get_audiences_for_publisher_script.py", "get_audiences_for_publisher",
                       "compute_available_audiences_script.py", "compute_available_audiences",
                       "get_audience_user_list_script.py", "requested_audience.json", "get_audience_user_list",
                       "get_audience_user_list_for_advertiser_script.py", "requested_audience.json",
                       "get_audience_user_list_for_advertiser"}));
    EXPECT_TRUE(std::get<dr::ComputeNodeParameter>(node(compiled, "requested_audience.json").node).is_required);
    EXPECT_EQ(content(compiled, "get_audience_user_list_script.py"),
              zrc::assets::get("media_insights/v2/scripts/get_audience_user_list.py"));
    EXPECT_EQ(content(compiled, "overlap_basic_script.py"), zrc::assets::get("media_insights/v1/scripts/overlap_basic.py"));
    EXPECT_EQ(content(compile(room("v0")), "overlap_basic_script.py"),
              zrc::assets::get("media_insights/v0/scripts/overlap_basic.py"));
    EXPECT_EQ(image(compiled, "get_audiences_for_publisher").command, (Strings{"python3", "/input/view.py"}));
}

struct MountCase {
    Strings features;
    std::string node;
    Strings mounts;
};

TEST(MediaInsightsGraph, MountsFollowTheFeatures) {
    const Strings list_head = {"run.py<-get_audience_user_list_script.py", "activated_audiences.json",
                               "requested_audience.json", "zt_media_dav.tar.gz<-zt_media_dav", "lm_dav_config.json"};
    const std::vector<MountCase> cases = {
        {{"ENABLE_RETARGETING"}, "compute_available_audiences",
         {"run.py<-compute_available_audiences_script.py", "overlap_basic", "zt_media_dav.tar.gz<-zt_media_dav",
          "lm_dav_config.json"}},
        {{"ENABLE_LOOKALIKE"}, "compute_available_audiences",
         {"run.py<-compute_available_audiences_script.py", "score_users", "zt_media_dav.tar.gz<-zt_media_dav",
          "lm_dav_config.json"}},
        {{"ENABLE_RETARGETING"}, "get_audience_user_list", join({list_head, {"overlap_basic"}})},
        {{"ENABLE_LOOKALIKE"}, "get_audience_user_list", join({list_head, {"persist_lookalike_audience_users"}})},
        {{"ENABLE_RETARGETING", "ENABLE_LOOKALIKE"}, "get_audience_user_list",
         join({list_head, {"persist_lookalike_audience_users", "overlap_basic"}})},
        {{"ENABLE_RETARGETING", "ENABLE_LOOKALIKE", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"},
         "get_audience_user_list_for_advertiser",
         {"run.py<-get_audience_user_list_for_advertiser_script.py", "get_audiences_for_advertiser",
          "requested_audience.json", "zt_media_dav.tar.gz<-zt_media_dav", "lm_dav_config.json",
          "persist_lookalike_audience_users", "overlap_basic"}},
        {{"ENABLE_RETARGETING"}, "get_audiences_for_advertiser",
         {"run.py<-get_audiences_for_advertiser_script.py", "activated_audiences.json", "compute_available_audiences",
          "lm_dav_config.json"}},
        {{}, "ingest_audiences",
         {"ingest.py<-ingest_audiences_script", "audiences<-audiences_validation", "zt_media_dav.tar.gz<-zt_media_dav",
          "lm_dav_config.json"}},
        {{}, "ingest_segments",
         {"ingest.py<-ingest_segments_script", "segments", "zt_media_dav.tar.gz<-zt_media_dav", "lm_dav_config.json"}},
        {{}, "ingest_matching",
         {"ingest.py<-ingest_matching_script", "ingest_audiences", "matching", "zt_media_dav.tar.gz<-zt_media_dav",
          "lm_dav_config.json"}},
        {{}, "ingest_audiences_report", {"upstream<-ingest_audiences"}},
    };
    for (const auto& c : cases) {
        const auto compiled = compile(room("v2", c.features));
        EXPECT_EQ(mounts(compiled, c.node), c.mounts) << c.node << " " << ::testing::PrintToString(c.features);
        // The dependencies are the mounted nodes, then the validation check of the validated table.
        Strings expected;
        for (const auto& m : image(compiled, c.node).mount_points) expected.push_back(m.dependency);
        if (c.node == "ingest_audiences") expected.emplace_back("audiences_validation_check");
        EXPECT_EQ(branch(compiled, c.node).dependencies, expected) << c.node;
    }
}

TEST(MediaInsightsGraph, ContainerSettings) {
    const auto compiled = compile(room("v1", {"ENABLE_LOOKALIKE"}));
    for (const auto& name : python_containers(compiled)) {
        const auto i = image(compiled, name);
        const bool skip = name == "score_users" || name == "persist_lookalike_audience_users" ||
                          name.starts_with("get_") || name == "compute_available_audiences";
        EXPECT_EQ(i.minimum_container_memory_size.has_value(), !skip) << name;
        if (!skip) {
            EXPECT_EQ(*i.minimum_container_memory_size, 2147483648U);
            EXPECT_EQ(*i.extra_chunk_cache_size_to_available_memory_ratio, 1.0F);
        }
        EXPECT_FALSE(i.enable_logs_on_error || i.enable_logs_on_success) << name;
        EXPECT_EQ(i.output_path, "/output");
        const auto& b = branch(compiled, name);
        EXPECT_EQ(b.attestation_specification_id, "attestation_specification-python");
        EXPECT_EQ(b.protocol->version, 5U);
        EXPECT_EQ(b.output_format, dr::ComputeNodeOutputFormat::Zip);
    }
    const auto& config = branch(compiled, "lm_dav_config.json");
    EXPECT_EQ(config.attestation_specification_id, "attestation_specification-driver");
    EXPECT_EQ(config.protocol->version, 3U);
    EXPECT_EQ(config.output_format, dr::ComputeNodeOutputFormat::Raw);
    // The report copy always logs.
    const auto report = image(compiled, "ingest_audiences_report");
    EXPECT_EQ(report.command, (Strings{"cp", "/input/upstream/report.json", "/output/report.json"}));
    EXPECT_TRUE(report.enable_logs_on_error && report.enable_logs_on_success);
}

TEST(MediaInsightsGraph, DebugMode) {
    const auto compiled = compile(room("v1", {"ENABLE_DEBUG_MODE"}));
    const Strings all = ids(compiled);
    const auto first = std::ranges::find(all, "compute_overlap_statistics") + 1;
    Strings companions;
    for (const auto& name : ALWAYS) {
        companions.push_back(name + "_log");
        companions.push_back(name + "_timer_report");
    }
    EXPECT_EQ(Strings(first, first + 16), companions);
    EXPECT_EQ(*(first + 16), "authentication_method");
    EXPECT_EQ(image(compiled, "overlap_basic_log").command,
              (Strings{"sh", "-c", "cp /input/upstream/container.log /output/ 2> /dev/null || :"}));
    EXPECT_EQ(image(compiled, "overlap_basic_timer_report").command,
              (Strings{"sh", "-c", "cp /input/upstream/timer_report.csv /output/ 2> /dev/null || :"}));
    EXPECT_EQ(branch(compiled, "overlap_basic_log").dependencies, (Strings{"overlap_basic"}));
    EXPECT_TRUE(image(compiled, "overlap_basic").enable_logs_on_success);
    // 32 grants on the companions head every role's list.
    for (const auto* user : {"permission_observer_obs@o", "permission_advertiser_adv@a"}) {
        const auto p = permissions(compiled, user);
        EXPECT_EQ(p.size(), 32U + (std::string(user).find("observer") != std::string::npos ? 5U : 11U));
        EXPECT_EQ(Strings(p.begin(), p.begin() + 4),
                  (Strings{"Exec ingest_demographics_log", "Retrieve ingest_demographics_log",
                           "Exec ingest_demographics_timer_report", "Retrieve ingest_demographics_timer_report"}));
        EXPECT_EQ(p[32], "RetrieveDataRoom");
    }
}

TEST(MediaInsightsGraph, RateLimitsAndValidation) {
    const auto limited = compile(room("v0", {"ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET"},
                                      {{"rateLimitPublishDataNumPerWindow", "0"}, {"hashMatchingIdWith", R"("SHA256_HEX")"}}));
    for (const char* leaf : {"audiences", "matching", "segments", "demographics", "embeddings"}) {
        const auto& limit = node(limited, leaf).rate_limiting;
        ASSERT_TRUE(limit) << leaf;
        const auto& window = std::get<dr::WindowRateLimitingConfig>(limit->method);
        EXPECT_EQ(window.time_window_seconds, 604800U);
        EXPECT_EQ(window.num_max_executions, 0U);
    }
    EXPECT_FALSE(node(limited, "activated_audiences.json").rate_limiting);
    EXPECT_FALSE(std::get<dr::ComputeNodeLeaf>(node(limited, "segments").node).is_required);
    // Hashed matching ids are validated as hashes.
    EXPECT_EQ(content(limited, "audiences_validation_config"),
              R"({"version":"v0","config":{"columns":[{"name":"matching_id","formatType":"HASH_SHA256_HEX","allowNull":false},)"
              R"({"name":"audience_type","formatType":"STRING","allowNull":false}],"table":{}}})");
    EXPECT_NE(content(compile(room("v0")), "audiences_validation_config").find(R"("formatType":"EMAIL")"),
              std::string::npos);
}

TEST(MediaInsightsGraph, WorkerConfiguration) {
    const std::string evaluation = R"({"preScopeMerge":["ROC_CURVE","JACCARD"],"postScopeMerge":[]})";
    EXPECT_EQ(content(compile(room("v0", {"ENABLE_LOOKALIKE", "ENABLE_INSIGHTS", "HIDE_ABSOLUTE_VALUES_FROM_INSIGHTS"})),
                      "lm_dav_config.json"),
              R"({"modelEvaluation":null,"enableDebugMode":false,"enableRetargeting":false,"enableInsights":true,"enableLookalike":true})");
    EXPECT_EQ(content(compile(room("v1", {"ENABLE_INSIGHTS", "ENABLE_RETARGETING"})), "lm_dav_config.json"),
              R"({"modelEvaluation":null,"enableDebugMode":false,"enableRetargeting":true,"enableInsights":true,)"
              R"("enableLookalike":false,"hideAbsoluteValuesFromInsights":false})");
    EXPECT_EQ(content(compile(room("v2", {"ENABLE_DEBUG_MODE", "HIDE_ABSOLUTE_VALUES_FROM_INSIGHTS"},
                                   {{"modelEvaluation", evaluation}})),
                      "lm_dav_config.json"),
              R"({"modelEvaluation":)" + evaluation +
                  R"(,"enableDebugMode":true,"enableRetargeting":false,"enableInsights":false,)"
                  R"("enableLookalike":false,"hideAbsoluteValuesFromInsights":true})");
}

// The permissions of each role, v0 and v1 (four roles) and v2 (five).
struct PermissionCase {
    std::string version;
    Strings features;
    std::string user;
    Strings permissions;
};

const Strings V0_ADVERTISER_BASE = {
    "RetrieveDataRoom", "RetrievePublishedDatasets", "UpdateDataRoomStatus", "Exec compute_overlap_statistics",
    "Retrieve compute_overlap_statistics", "LeafCrud audiences", "Exec audiences_validation_report",
    "Retrieve audiences_validation_report", "Exec ingest_audiences_report", "Retrieve ingest_audiences_report",
    "RetrieveAuditLog"};

TEST(MediaInsightsGraph, PermissionsPerRole) {
    const Strings everything = {"ENABLE_LOOKALIKE", "ENABLE_RETARGETING", "ENABLE_INSIGHTS",
                                "ENABLE_MODEL_PERFORMANCE_EVALUATION"};
    const std::vector<PermissionCase> cases = {
        {"v0", {}, "permission_advertiser_adv@a", V0_ADVERTISER_BASE},
        {"v1", {}, "permission_publisher_pub@p",
         {"RetrieveDataRoom", "RetrievePublishedDatasets", "UpdateDataRoomStatus", "Exec compute_overlap_statistics",
          "Retrieve compute_overlap_statistics", "LeafCrud matching", "LeafCrud segments", "LeafCrud demographics",
          "LeafCrud embeddings", "RetrieveAuditLog", "ExecuteDevelopmentCompute"}},
        {"v1", everything, "permission_observer_obs@o",
         {"RetrieveDataRoom", "RetrievePublishedDatasets", "Exec compute_overlap_statistics",
          "Retrieve compute_overlap_statistics", "RetrieveAuditLog", "Exec compute_insights", "Retrieve compute_insights",
          "Exec compute_available_audiences", "Exec retrieve_model_quality_report",
          "Retrieve retrieve_model_quality_report"}},
        {"v1", everything, "permission_agency_agency@g",
         {"RetrieveDataRoom", "RetrievePublishedDatasets", "UpdateDataRoomStatus", "Exec compute_overlap_statistics",
          "Retrieve compute_overlap_statistics", "Exec ingest_audiences_report", "Retrieve ingest_audiences_report",
          "RetrieveAuditLog", "Exec compute_insights", "Retrieve compute_insights", "LeafCrud activated_audiences.json",
          "Exec compute_available_audiences", "Retrieve compute_available_audiences", "Exec get_audiences_for_advertiser",
          "Retrieve get_audiences_for_advertiser", "Exec retrieve_model_quality_report",
          "Retrieve retrieve_model_quality_report"}},
        {"v0", {"ENABLE_RETARGETING"}, "permission_publisher_pub@p",
         {"RetrieveDataRoom", "RetrievePublishedDatasets", "UpdateDataRoomStatus", "Exec compute_overlap_statistics",
          "Retrieve compute_overlap_statistics", "LeafCrud matching", "LeafCrud segments", "LeafCrud demographics",
          "LeafCrud embeddings", "RetrieveAuditLog", "ExecuteDevelopmentCompute", "Exec get_audiences_for_publisher",
          "Retrieve get_audiences_for_publisher", "Exec compute_available_audiences", "Exec get_audience_user_list",
          "Retrieve get_audience_user_list"}},
        // v2: the audiences table is the advertiser's, or the data partner's in a room with them.
        {"v2", {}, "permission_advertiser_adv@a",
         {"RetrieveDataRoom", "UpdateDataRoomStatus", "RetrievePublishedDatasets", "Exec compute_overlap_statistics",
          "Retrieve compute_overlap_statistics", "RetrieveAuditLog", "Exec ingest_audiences_report",
          "Retrieve ingest_audiences_report", "Exec audiences_validation_report", "Retrieve audiences_validation_report",
          "LeafCrud audiences"}},
        {"v2", {"ENABLE_DATA_PARTNER", "ENABLE_INSIGHTS", "ENABLE_RETARGETING", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"},
         "permission_advertiser_adv@a",
         {"RetrieveDataRoom", "UpdateDataRoomStatus", "RetrievePublishedDatasets", "Exec compute_overlap_statistics",
          "Retrieve compute_overlap_statistics", "RetrieveAuditLog", "ExecuteDevelopmentCompute", "Exec compute_insights",
          "Retrieve compute_insights", "Exec compute_available_audiences", "Retrieve compute_available_audiences",
          "Exec get_audiences_for_advertiser", "Retrieve get_audiences_for_advertiser",
          "LeafCrud activated_audiences.json", "Exec get_audience_user_list_for_advertiser",
          "Retrieve get_audience_user_list_for_advertiser"}},
        {"v2", {"ENABLE_DATA_PARTNER", "ENABLE_INSIGHTS", "ENABLE_RETARGETING", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"},
         "permission_data_partner_dp@d",
         {"RetrieveDataRoom", "RetrievePublishedDatasets", "Exec compute_overlap_statistics",
          "Retrieve compute_overlap_statistics", "RetrieveAuditLog", "Exec ingest_audiences_report",
          "Retrieve ingest_audiences_report", "Exec audiences_validation_report", "Retrieve audiences_validation_report",
          "LeafCrud audiences", "Exec compute_insights", "Exec compute_available_audiences",
          "Exec get_audiences_for_advertiser"}},
        {"v2", everything, "permission_observer_obs@o",
         {"RetrieveDataRoom", "RetrievePublishedDatasets", "Exec compute_overlap_statistics",
          "Retrieve compute_overlap_statistics", "RetrieveAuditLog", "Exec compute_insights", "Retrieve compute_insights",
          "Exec compute_available_audiences", "Exec get_audiences_for_advertiser",
          "Retrieve get_audiences_for_advertiser", "Exec retrieve_model_quality_report",
          "Retrieve retrieve_model_quality_report"}},
        {"v2", {"ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"}, "permission_agency_agency@g",
         {"RetrieveDataRoom", "UpdateDataRoomStatus", "RetrievePublishedDatasets", "Exec compute_overlap_statistics",
          "Retrieve compute_overlap_statistics", "RetrieveAuditLog", "ExecuteDevelopmentCompute"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(permissions(compile(room(c.version, c.features)), c.user), c.permissions)
            << c.version << " " << c.user << " " << ::testing::PrintToString(c.features);
    }
}

TEST(MediaInsightsGraph, UsersAndRoles) {
    const auto compiled = compile(room(
        "v2", {"ENABLE_DATA_PARTNER"},
        {{"publisherEmails", R"(["pub@p","pub@p","dp@d"])"}, {"observerEmails", "[]"}, {"dataPartnerEmails", R"(["dp@d","Pub@p"])"}}));
    // Role by role in list order, an address listed twice twice; a data partner may hold a role too.
    const auto all = ids(compiled);
    EXPECT_EQ(Strings(all.end() - 7, all.end()),
              (Strings{"permission_advertiser_adv@a", "permission_publisher_pub@p", "permission_publisher_pub@p",
                       "permission_publisher_dp@d", "permission_agency_agency@g", "permission_data_partner_dp@d",
                       "permission_data_partner_Pub@p"}));
    const auto& user = std::get<dr::UserPermission>(element(compiled, "permission_data_partner_dp@d").element);
    EXPECT_EQ(user.email, "dp@d");
    EXPECT_EQ(user.authentication_method_id, "authentication_method");
    // Without the feature the data partners are not participants.
    const auto without = ids(compile(room("v2")));
    EXPECT_EQ(std::ranges::count_if(without, [](const std::string& id) { return id.starts_with("permission_data_partner_"); }), 0);
    EXPECT_EQ(ids(compile(room("v2", {"ENABLE_DATA_PARTNER"}, {{"dataPartnerEmails", "[]"}}))).back(),
              "permission_agency_agency@g");
    const auto& method = std::get<dr::AuthenticationMethod>(element(compiled, "authentication_method").element);
    EXPECT_EQ(std::string(method.zt_pki->root_certificate_pem.begin(), method.zt_pki->root_certificate_pem.end()), "PEM");
    EXPECT_FALSE(method.personal_pki || method.dav_secret);
}

struct RefusalCase {
    std::string version;
    Strings features;
    Members record;
    std::string error;
};

TEST(MediaInsightsGraph, Refusals) {
    const std::string bad_base64 = R"({"id":"python","attestationProtoBase64":"*AA=","workerProtocol":5})";
    const std::vector<RefusalCase> cases = {
        {"v1", {}, {{"mainAdvertiserEmail", R"("x@a")"}, {"mainPublisherEmail", R"("x@p")"}},
         R"(User x@a is set as the main advertiser, however is not listed in the advertiser list ["adv@a"])"},
        {"v0", {}, {{"advertiserEmails", "[]"}}, "User adv@a is set as the main advertiser, however is not listed in the advertiser list []"},
        {"v2", {}, {{"publisherEmails", R"(["a\"b","c\nd"])"}},
         R"(User pub@p is set as the main publisher, however is not listed in the publisher list ["a\"b", "c\nd"])"},
        // The main advertiser listed only as a publisher.
        {"v1", {}, {{"advertiserEmails", R"(["other@a"])"}, {"publisherEmails", R"(["pub@p","adv@a"])"}},
         R"(User adv@a is set as the main advertiser, however is not listed in the advertiser list ["other@a"])"},
        {"v1", {}, {{"agencyEmails", R"(["pub@p"])"}}, "User pub@p cannot have multiple roles"},
        {"v0", {}, {{"observerEmails", R"(["agency@g"])"}}, "User agency@g cannot have multiple roles"},
        {"v2", {}, {{"observerEmails", R"(["Adv@a"])"}}, "ok"},
        {"v2", {"ENABLE_DATA_PARTNER"}, {{"dataPartnerEmails", ""}}, "Data partner emails not provided"},
        {"v2", {"ENABLE_DATA_PARTNER"}, {{"dataPartnerEmails", "null"}}, "Data partner emails not provided"},
        {"v2", {"ENABLE_DATA_PARTNER"}, {{"dataPartnerEmails", R"(["adv@a"])"}}, "ok"},
        // Attestation specifications fail before any role is checked.
        {"v1", {}, {{"pythonEnclaveSpecification", bad_base64}, {"advertiserEmails", "[]"}},
         "Failed to decode attestation specification: Invalid byte 42, offset 0."},
        {"v2", {}, {{"driverEnclaveSpecification", R"({"id":"d","attestationProtoBase64":"","workerProtocol":1})"},
                    {"pythonEnclaveSpecification", bad_base64}},
         "failed to decode Protobuf message: invalid varint"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compile_error(room(c.version, c.features, c.record)), c.error) << c.version << " " << c.error;
    }
}

TEST(MediaInsightsGraph, CompilingIsRepeatable) {
    const std::string document =
        room("v2", {"ENABLE_LOOKALIKE", "ENABLE_RETARGETING", "ENABLE_INSIGHTS", "ENABLE_DEBUG_MODE",
                    "ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD", "ENABLE_DATA_PARTNER"});
    EXPECT_EQ(zrc::wire::encode_length_delimited(compile(document)), zrc::wire::encode_length_delimited(compile(document)));
}

}  // namespace
