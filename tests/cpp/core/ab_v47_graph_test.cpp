// Audience Builder rooms of the computations v4 to v7: the node graph each version's descriptor
// runs, its permissions per role and feature, and the participants.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "mi_support.hpp"
#include "zrc/ab_media/v4/version.hpp"
#include "zrc/ab_media/v5/version.hpp"
#include "zrc/ab_media/v6/version.hpp"
#include "zrc/ab_media/v7/version.hpp"
#include "zrc/assets.hpp"

namespace {

using namespace mi_test;
namespace ab = zrc::ab_media;
namespace ms = zrc::media;

ms::ComputeFields record() {
    ms::ComputeFields r;
    r.id = "room-id";
    r.name = "Room";
    r.mainPublisherEmail = "pub@p";
    r.mainAdvertiserEmail = "adv@a";
    r.publisherEmails = {"pub@p"};
    r.advertiserEmails = {"adv@a"};
    r.observerEmails = {"obs@o"};
    r.agencyEmails = {"agency@g"};
    r.dataPartnerEmails = ms::Emails{"dp@d"};
    r.matchingIdFormat = format_types::v0::FormatType::EMAIL;
    r.authenticationRootCertificatePem = "PEM";
    r.driverEnclaveSpecification = {"driver", "AA==", 3};  // "AA==": an empty attestation specification
    r.pythonEnclaveSpecification = {"python", "AA==", 5};
    return r;
}

dr::DataRoom compile(const ms::ComputeFields& r, const std::vector<std::string>& features,
                     const ab::v4_shape::Graph& graph = ab::v7::V7::graph) {
    return ab::v4_shape::compile(graph, r, features);
}

dr::DataRoom compile(const std::vector<std::string>& features, const ab::v4_shape::Graph& graph = ab::v7::V7::graph) {
    return compile(record(), features, graph);
}

bool has(const dr::DataRoom& room, std::string_view id) { return std::ranges::count(ids(room), id) == 1; }

const std::vector<std::string> ALWAYS_COMPUTATIONS = {"ingest_embeddings", "compute_relevant_users", "compute_overlap",
                                                      "compute_overlap_statistics", "get_data_attributes"};
const std::vector<std::string> LOOKALIKE_COMPUTATIONS = {
    "prepare_user_data", "score_users", "score_users_for_model_evaluation", "estimate_audience_size_for_advertiser_lal",
    "estimate_audience_size_for_publisher_lal", "get_lookalike_audience_statistics_id",
    "get_audience_user_list_for_publisher_lal", "create_audience_user_list_lal", "run_create_audience_user_list_lal"};
const std::vector<std::string> AUDIENCE_COMPUTATIONS = {
    "get_audiences_for_advertiser", "get_audiences_for_publisher", "get_audience_user_list_for_publisher",
    "create_audience_user_list", "run_create_audience_user_list", "estimate_audience_size_for_advertiser",
    "estimate_audience_size_for_publisher"};

// The Python computations of a room, in order: every container with an activation script.
std::vector<std::string> computations(const dr::DataRoom& room) {
    std::vector<std::string> out;
    for (const std::string& id : ids(room)) {
        if (has(room, id + "_env_activation_script")) out.push_back(id);
    }
    return out;
}

TEST(AbV47Graph, RoomWithoutFeatures) {
    const dr::DataRoom room = compile({});
    EXPECT_EQ(room.id, "room-id");
    EXPECT_EQ(room.description, "Room");
    const auto all = ids(room);
    const std::vector<std::string> head(all.begin(), all.begin() + 7);
    EXPECT_EQ(head, (std::vector<std::string>{"config.json", "zt_media_dav_python_env_creation_script",
                                              "zt_media_dav_python_env_requirements", "zt_media_dav_python_env_create",
                                              "zt_media_dav_python_env_report", "zt_media_dav",
                                              "attestation_specification-driver"}));
    EXPECT_EQ(content(room, "config.json"),
              R"({"modelEvaluation":null,"enableDebugMode":false,"enableRemarketing":false,"enableInsights":false,)"
              R"("enableLookalikeAudiences":false,"enableHideAbsoluteAudienceSizes":false,"enableRuleBasedAudiences":false})");
    EXPECT_EQ(content(room, "zt_media_dav_python_env_requirements"), ab::v4_shape::PYTHON_REQUIREMENTS);
    EXPECT_EQ(ab::v4_shape::PYTHON_REQUIREMENTS.size(), 194U);
    EXPECT_EQ(computations(room), ALWAYS_COMPUTATIONS);
    // Leaves: the two the room cannot do without are required; nothing is rate limited.
    for (const auto& [leaf, required] : std::vector<std::pair<std::string, bool>>{
             {"audiences", true}, {"matching", true}, {"segments", false}, {"demographics", false},
             {"embeddings", false}, {"audiences.json", false}}) {
        EXPECT_EQ(std::get<dr::ComputeNodeLeaf>(node(room, leaf).node).is_required, required) << leaf;
        EXPECT_FALSE(node(room, leaf).rate_limiting) << leaf;
    }
    EXPECT_EQ(all[all.size() - 6], "authentication_method");
    EXPECT_EQ(std::vector<std::string>(all.end() - 5, all.end()),
              (std::vector<std::string>{"permission_advertiser_adv@a", "permission_publisher_pub@p",
                                        "permission_observer_obs@o", "permission_agency_agency@g",
                                        "permission_zantrel_" + std::string(ms::MODEL_QUALITY_SERVICE_EMAIL)}));
    EXPECT_EQ(permissions(room, "permission_advertiser_adv@a"),
              (std::vector<std::string>{
                  "Exec zt_media_dav_python_env_report", "Retrieve zt_media_dav_python_env_report", "RetrieveDataRoom",
                  "UpdateDataRoomStatus", "RetrievePublishedDatasets", "Exec compute_overlap_statistics",
                  "Retrieve compute_overlap_statistics", "RetrieveAuditLog", "Exec __validation_python_env_env_report",
                  "Retrieve __validation_python_env_env_report", "Exec audiences_validation_report",
                  "Retrieve audiences_validation_report", "LeafCrud audiences"}));
    EXPECT_EQ(permissions(room, "permission_observer_obs@o"),
              (std::vector<std::string>{
                  "Exec zt_media_dav_python_env_report", "Retrieve zt_media_dav_python_env_report", "RetrieveDataRoom",
                  "RetrievePublishedDatasets", "Exec compute_overlap_statistics", "Retrieve compute_overlap_statistics",
                  "RetrieveAuditLog", "Exec __validation_python_env_env_report",
                  "Retrieve __validation_python_env_env_report"}));
    const auto publisher = permissions(room, "permission_publisher_pub@p");
    EXPECT_EQ(publisher.back(), "ExecuteDevelopmentCompute");
    EXPECT_EQ(std::ranges::count(publisher, "LeafCrud embeddings"), 1);
    EXPECT_EQ(permissions(room, "permission_zantrel_" + std::string(ms::MODEL_QUALITY_SERVICE_EMAIL)),
              (std::vector<std::string>{"Exec zt_media_dav_python_env_report", "Retrieve zt_media_dav_python_env_report"}));
}

TEST(AbV47Graph, FeaturesSwitchComputations) {
    const auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        std::vector<std::string> features;
        std::vector<std::string> added;  // after the computations of every room, in order
    };
    const std::vector<Case> cases = {
        {{"ENABLE_REMARKETING"}, AUDIENCE_COMPUTATIONS},
        {{"ENABLE_RULE_BASED_AUDIENCES", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"},
         plus(AUDIENCE_COMPUTATIONS, {"get_audience_user_list_for_advertiser"})},
        {{"ENABLE_LOOKALIKE_AUDIENCES"}, plus(LOOKALIKE_COMPUTATIONS, AUDIENCE_COMPUTATIONS)},
        {{"ENABLE_INSIGHTS", "ENABLE_LOOKALIKE_AUDIENCES", "ENABLE_MODEL_PERFORMANCE_EVALUATION"},
         plus(plus(LOOKALIKE_COMPUTATIONS, {"compute_insights"}), plus(AUDIENCE_COMPUTATIONS, {"retrieve_model_quality_report"}))},
        {{"ENABLE_LOOKALIKE_AUDIENCES", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"},
         plus(plus(LOOKALIKE_COMPUTATIONS, {"get_audience_user_list_for_advertiser_lal"}),
              plus(AUDIENCE_COMPUTATIONS, {"get_audience_user_list_for_advertiser"}))},
        {{"ENABLE_MODEL_PERFORMANCE_EVALUATION"}, {}},
        {{"ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"}, {}},
        {{"enable_remarketing", "ENABLE_REMARKETING "}, {}},
    };
    for (const Case& c : cases) {
        const dr::DataRoom room = compile(c.features);
        EXPECT_EQ(computations(room), plus(ALWAYS_COMPUTATIONS, c.added)) << c.features.front();
        EXPECT_EQ(has(room, "generate_audience.json"), std::ranges::count(c.added, "create_audience_user_list") == 1);
    }
}

TEST(AbV47Graph, ComputationNodes) {
    const dr::DataRoom room = compile({"ENABLE_INSIGHTS", "ENABLE_LOOKALIKE_AUDIENCES"});
    EXPECT_EQ(mounts(room, "compute_insights"),
              (std::vector<std::string>{"run.py<-compute_insights_script.py", "compute_relevant_users", "compute_overlap",
                                        "ingest_matching<-matching_validation",
                                        "ingest_demographics<-demographics_validation",
                                        "ingest_segments<-segments_validation", "zt_media_dav.tar.gz<-zt_media_dav",
                                        "config.json", "custom_environment<-zt_media_dav_python_env_create",
                                        "env_activation.sh<-compute_insights_env_activation_script"}));
    EXPECT_EQ(branch(room, "compute_insights").dependencies,
              (std::vector<std::string>{"compute_insights_script.py", "compute_relevant_users", "compute_overlap",
                                        "matching_validation", "demographics_validation", "segments_validation",
                                        "zt_media_dav", "config.json", "zt_media_dav_python_env_create",
                                        "compute_insights_env_activation_script"}));
    const cc::StaticImage insights = image(room, "compute_insights");
    EXPECT_EQ(insights.command, (std::vector<std::string>{"bash", "/input/env_activation.sh", "/input/run.py"}));
    EXPECT_FALSE(insights.enable_logs_on_error);
    EXPECT_FALSE(insights.minimum_container_memory_size);
    EXPECT_EQ(branch(room, "compute_insights").protocol->version, 5U);
    EXPECT_EQ(branch(room, "compute_insights").attestation_specification_id, "attestation_specification-python");
    EXPECT_EQ(branch(room, "compute_insights_script.py").attestation_specification_id, "attestation_specification-driver");
    // The script, the activation script and the container follow each other.
    const auto all = ids(room);
    const auto at = std::ranges::find(all, "compute_insights") - all.begin();
    EXPECT_EQ(all[at - 2], "compute_insights_script.py");
    EXPECT_EQ(all[at - 1], "compute_insights_env_activation_script");

    EXPECT_EQ(image(room, "ingest_embeddings").command.back(), "/input/ingest.py");
    EXPECT_EQ(mounts(room, "ingest_embeddings").front(), "ingest.py<-ingest_embeddings_script");
    EXPECT_EQ(image(room, "get_audiences_for_publisher").command.back(), "/input/view.py");
    EXPECT_EQ(content(room, "run_create_audience_user_list_script.py"),
              content(room, "run_create_audience_user_list_lal_script.py"));
    EXPECT_EQ(mounts(room, "run_create_audience_user_list_lal").at(1), "create_audience_user_list_lal");
    for (const std::string id : {"score_users_for_model_evaluation", "get_audiences_for_publisher"}) {
        EXPECT_EQ(std::ranges::count(mounts(room, id), "config.json"), id == "get_audiences_for_publisher") << id;
    }
}

TEST(AbV47Graph, LookalikeListsMountTheOverlapWithTheRoomsOwnAudiences) {
    for (const auto& [features, size] : std::vector<std::pair<std::vector<std::string>, std::size_t>>{
             {{"ENABLE_LOOKALIKE_AUDIENCES", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"}, 8},
             {{"ENABLE_LOOKALIKE_AUDIENCES", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD", "ENABLE_REMARKETING"}, 9},
             {{"ENABLE_LOOKALIKE_AUDIENCES", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD", "ENABLE_RULE_BASED_AUDIENCES",
               "ENABLE_REMARKETING"}, 9}}) {
        const dr::DataRoom room = compile(features);
        for (const char* id : {"get_audience_user_list_for_publisher_lal", "get_audience_user_list_for_advertiser_lal"}) {
            const auto m = mounts(room, id);
            ASSERT_EQ(m.size(), size) << id;
            EXPECT_EQ(m[5], "config.json");
            EXPECT_EQ(m[6] == "compute_overlap", size == 9);
        }
        EXPECT_EQ(std::ranges::count(mounts(room, "get_audience_user_list_for_publisher"), "compute_overlap"), 0);
    }
}

TEST(AbV47Graph, PermissionsPerFeature) {
    const std::string service = "permission_zantrel_" + std::string(ms::MODEL_QUALITY_SERVICE_EMAIL);
    const auto holds = [](const dr::DataRoom& room, const std::string& user, const std::string& permission) {
        return std::ranges::count(permissions(room, user), permission);
    };
    {
        const dr::DataRoom room = compile({"ENABLE_INSIGHTS", "ENABLE_DATA_PARTNER"});
        EXPECT_EQ(holds(room, "permission_data_partner_dp@d", "Exec compute_insights"), 1);
        EXPECT_EQ(holds(room, "permission_data_partner_dp@d", "Retrieve compute_insights"), 0);
        EXPECT_EQ(holds(room, "permission_data_partner_dp@d", "LeafCrud audiences"), 1);
        EXPECT_EQ(holds(room, "permission_advertiser_adv@a", "LeafCrud audiences"), 0);
        EXPECT_EQ(holds(room, "permission_advertiser_adv@a", "Retrieve compute_insights"), 1);
    }
    {
        const dr::DataRoom room = compile({"ENABLE_REMARKETING", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"});
        EXPECT_EQ(holds(room, "permission_agency_agency@g", "Exec get_audience_user_list_for_advertiser"), 1);
        EXPECT_EQ(holds(room, "permission_agency_agency@g", "ExecuteDevelopmentCompute"), 1);
        EXPECT_EQ(holds(room, "permission_observer_obs@o", "Exec get_audiences_for_advertiser"), 1);
        EXPECT_EQ(holds(room, "permission_observer_obs@o", "Exec run_create_audience_user_list"), 0);
        EXPECT_EQ(holds(room, "permission_publisher_pub@p", "Exec get_audience_user_list_for_publisher"), 1);
        EXPECT_EQ(holds(room, "permission_publisher_pub@p", "Exec get_audience_user_list_for_advertiser"), 0);
    }
    {
        // Model quality: the service alone, and every participant in debug mode (twice the room rights then).
        const std::vector<std::string> evaluation = {"ENABLE_LOOKALIKE_AUDIENCES", "ENABLE_MODEL_PERFORMANCE_EVALUATION"};
        const dr::DataRoom plain = compile(evaluation);
        EXPECT_EQ(permissions(plain, service),
                  (std::vector<std::string>{"Exec zt_media_dav_python_env_report",
                                            "Retrieve zt_media_dav_python_env_report",
                                            "Exec retrieve_model_quality_report",
                                            "Retrieve retrieve_model_quality_report", "RetrieveDataRoom",
                                            "RetrievePublishedDatasets"}));
        EXPECT_EQ(holds(plain, "permission_observer_obs@o", "Exec retrieve_model_quality_report"), 0);
        auto debug = evaluation;
        debug.push_back("ENABLE_DEBUG_MODE");
        const dr::DataRoom room = compile(debug);
        EXPECT_EQ(holds(room, "permission_observer_obs@o", "Exec retrieve_model_quality_report"), 1);
        EXPECT_EQ(holds(room, "permission_observer_obs@o", "RetrieveDataRoom"), 2);
        EXPECT_EQ(holds(room, service, "Exec compute_overlap_log"), 0);
    }
}

TEST(AbV47Graph, DebugMode) {
    const dr::DataRoom room = compile({"ENABLE_DEBUG_MODE"});
    const auto all = ids(room);
    auto at = std::ranges::find(all, "ingest_embeddings_log");
    ASSERT_NE(at, all.end());
    std::vector<std::string> companions(at, at + 10);
    std::vector<std::string> expected;
    for (const auto& c : ALWAYS_COMPUTATIONS) {
        expected.push_back(c + "_log");
        expected.push_back(c + "_timer_report");
    }
    EXPECT_EQ(companions, expected);
    EXPECT_EQ(all[at - all.begin() + 10], "authentication_method");
    EXPECT_TRUE(image(room, "compute_overlap").enable_logs_on_success);
    EXPECT_EQ(image(room, "compute_overlap_log").command.back(), "cp /input/upstream/container.log /output/ 2> /dev/null || :");
    EXPECT_EQ(branch(room, "compute_overlap_log").dependencies, std::vector<std::string>{"compute_overlap"});
    const auto observer = permissions(room, "permission_observer_obs@o");
    // After the environment report: the companions, then the validation nodes, then the room rights.
    EXPECT_EQ(observer[2], "Exec ingest_embeddings_log");
    const auto validation = std::ranges::find(observer, "Exec audiences_validation") - observer.begin();
    EXPECT_EQ(validation, 2 + 4 * 5);
    EXPECT_EQ(observer[validation + 2], "Exec audiences_validation_log");
    EXPECT_EQ(observer[validation + 16], "RetrieveDataRoom");
}

TEST(AbV47Graph, LeavesAndValidation) {
    ms::ComputeFields r = record();
    r.hashMatchingIdWith = format_types::v0::HashingAlgorithm::SHA256_HEX;
    r.rateLimitPublishDataWindowSeconds = 0;
    const dr::DataRoom room = compile(r, {"ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET"});
    for (const char* leaf : {"audiences", "matching", "segments", "demographics", "embeddings"}) {
        const auto& limit = node(room, leaf).rate_limiting;
        ASSERT_TRUE(limit) << leaf;
        const auto& window = std::get<dr::WindowRateLimitingConfig>(limit->method);
        EXPECT_EQ(window.time_window_seconds, 0U);
        EXPECT_EQ(window.num_max_executions, 10U);
    }
    EXPECT_FALSE(node(room, "audiences.json").rate_limiting);
    // Hashed matching ids are validated as hex digests in both tables that hold them.
    EXPECT_NE(content(room, "audiences_validation_config").find(R"({"name":"matching_id","formatType":"HASH_SHA256_HEX")"),
              std::string::npos);
    EXPECT_NE(content(room, "matching_validation_config").find(R"({"name":"matching_id","formatType":"HASH_SHA256_HEX")"),
              std::string::npos);
    EXPECT_EQ(ab::v4_shape::advertiser_validation_config(format_types::v0::FormatType::EMAIL).to_json(),
              R"({"version":"v0","config":{"columns":[{"name":"matching_id","formatType":"EMAIL","allowNull":false},)"
              R"({"name":"audience_type","formatType":"STRING","allowNull":false}],)"
              R"("table":{"uniqueness":{"uniqueKeys":[{"columns":[0,1]}]}}}})");
    EXPECT_NE(content(room, "demographics_validation_config").find(R"("uniqueKeys":[{"columns":[0]}])"), std::string::npos);
    // The drop of invalid rows is one switch for the four tables.
    const dr::DataRoom dropping = compile({"ENABLE_DROP_INVALID_ROWS"});
    for (const char* leaf : {"audiences", "matching", "segments", "demographics"}) {
        EXPECT_NE(content(dropping, std::string(leaf) + "_validation_args"), content(room, std::string(leaf) + "_validation_args"));
    }
}

TEST(AbV47Graph, VersionsDifferInValidationPackageAndScripts) {
    const dr::DataRoom v4 = compile({"ENABLE_LOOKALIKE_AUDIENCES"}, ab::v4::V4::graph);
    const dr::DataRoom v5 = compile({"ENABLE_LOOKALIKE_AUDIENCES"}, ab::v5::V5::graph);
    const dr::DataRoom v6 = compile({"ENABLE_LOOKALIKE_AUDIENCES"}, ab::v6::V6::graph);
    const dr::DataRoom v7 = compile({"ENABLE_LOOKALIKE_AUDIENCES"}, ab::v7::V7::graph);
    EXPECT_EQ(ids(v4), ids(v7));
    EXPECT_EQ(content(v4, "zt_media_dav"), content(v6, "zt_media_dav"));
    EXPECT_NE(content(v6, "zt_media_dav"), content(v7, "zt_media_dav"));
    EXPECT_EQ(content(v4, "__validation_python_env_env_requirements"), "zt_validation==0.1.2\n");
    EXPECT_EQ(content(v5, "__validation_python_env_env_requirements"), "zt_validation==0.1.3");
    EXPECT_EQ(content(v6, "__validation_python_env_env_requirements"), "zt_validation==0.1.4");
    EXPECT_EQ(content(v7, "__validation_python_env_env_requirements"), "zt_validation==0.1.5\n");
    // v7 opens its Spark sessions without naming the inputs; the scripts without a session are shared.
    EXPECT_NE(content(v6, "compute_overlap_script.py").find("input_files=["), std::string::npos);
    EXPECT_NE(content(v7, "compute_overlap_script.py").find("with zt.spark_session() as ss:"), std::string::npos);
    EXPECT_EQ(content(v6, "compute_overlap_statistics_script.py"), content(v7, "compute_overlap_statistics_script.py"));
    EXPECT_EQ(content(v4, "score_users_script.py"), content(v6, "score_users_script.py"));
}

TEST(AbV47Graph, Failures) {
    const auto attestation = [](std::string driver, std::string python) {
        ms::ComputeFields r = record();
        r.driverEnclaveSpecification.attestationProtoBase64 = std::move(driver);
        r.pythonEnclaveSpecification.attestationProtoBase64 = std::move(python);
        return error_of([&] { compile(r, {}); });
    };
    EXPECT_EQ(attestation("AA-=", "%%"), "Failed to decode attestation specification: Invalid byte 45, offset 2.");
    EXPECT_EQ(attestation("AA==", "AA_="), "Failed to decode attestation specification: Invalid byte 95, offset 2.");
    EXPECT_EQ(attestation("", "AA=="), "failed to decode Protobuf message: invalid varint");

    const auto roles = [](auto change, std::vector<std::string> features = {}) {
        ms::ComputeFields r = record();
        change(r);
        return error_of([&] { compile(r, features); });
    };
    EXPECT_EQ(roles([](auto& r) { r.advertiserEmails = {}; r.publisherEmails = {}; }),
              "User adv@a is set as the main advertiser, however is not listed in the advertiser list []");
    EXPECT_EQ(roles([](auto& r) { r.publisherEmails = {"a\"b", "other"}; }),
              R"(User pub@p is set as the main publisher, however is not listed in the publisher list ["a\"b", "other"])");
    EXPECT_EQ(roles([](auto& r) { r.agencyEmails.push_back("obs@o"); }), "User obs@o cannot have multiple roles");
    EXPECT_EQ(roles([](auto& r) { r.dataPartnerEmails.reset(); }, {"ENABLE_DATA_PARTNER"}), "Data partner emails not provided");
    EXPECT_EQ(roles([](auto& r) { r.dataPartnerEmails = ms::Emails{"adv@a"}; }, {"ENABLE_DATA_PARTNER"}), "ok");
    // A failing node graph is reported before the participants.
    EXPECT_EQ(roles([](auto& r) { r.advertiserEmails = {}; r.driverEnclaveSpecification.attestationProtoBase64 = "A"; }),
              "Failed to decode attestation specification: Encoded text cannot have a 6-bit remainder.");

    // A computation whose script path names no file.
    ms::ComputeFields r = record();
    const std::vector<std::string> features;
    ab::v4_shape::Compiler c(ab::v7::V7::graph, r, features);
    for (const char* path : {"", "/", "/input/.."}) {
        EXPECT_EQ(error_of([&] { c.add_python_node({"node", path, {}}); }), "Unable to get file name") << path;
    }
}

TEST(AbV47Graph, ScriptsAreAsciiAndEndWithALineFeed) {
    for (const ab::v4_shape::Graph* graph : {&ab::v4::V4::graph, &ab::v7::V7::graph}) {
        for (std::string_view node : {"ingest_embeddings", "compute_insights", "create_audience_user_list_lal",
                                      "run_create_audience_user_list", "get_audiences_for_publisher"}) {
            const std::string path = graph->scripts.asset(node);
            const std::string_view text = zrc::assets::get(path);
            EXPECT_TRUE(std::ranges::all_of(text, [](char ch) { return ch == '\n' || (ch >= ' ' && ch < 127); })) << path;
            EXPECT_EQ(text.back(), '\n') << path;
        }
    }
}

}  // namespace
