// Audience Builder rooms of computations v0 and v1: the elements each feature set adds and their
// order, what the computations mount, the grants of every role, the room configuration file,
// the debug companions, and the checks of the participants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mi_support.hpp"
#include "zrc/ab_media/v1/version.hpp"
#include "zrc/assets.hpp"

namespace {

using namespace mi_test;
using Strings = std::vector<std::string>;
namespace ig = zrc::ab_media::v0_shape;
namespace v0 = zrc::ab_media::v0;
namespace v1 = zrc::ab_media::v1;
using Record = zrc::media::ComputeFields;

Record record() {
    Record r;
    r.id = "room-id";
    r.name = "Room";
    r.mainPublisherEmail = "pub@p";
    r.mainAdvertiserEmail = "adv@a";
    r.publisherEmails = {"pub@p"};
    r.advertiserEmails = {"adv@a"};
    r.observerEmails = {"obs@o"};
    r.agencyEmails = {"agency@g"};
    r.dataPartnerEmails = Strings{"dp@d"};
    r.matchingIdFormat = format_types::v0::FormatType::EMAIL;
    r.authenticationRootCertificatePem = "PEM";
    // "AA==" is a length-delimited empty attestation specification.
    r.driverEnclaveSpecification = {"driver", "AA==", 3};
    r.pythonEnclaveSpecification = {"python", "AA==", 5};
    return r;
}

dr::DataRoom compile(const Strings& features, const Record& r = record(), const ig::Graph& graph = v0::V0::graph) {
    return ig::compile(graph, r, features);
}

std::string compile_error(const Strings& features, const Record& r) {
    return error_of([&] { compile(features, r); });
}

const Strings LOOKALIKE = {"ENABLE_LOOKALIKE_AUDIENCES"};
const Strings EVERY_FLAG = {"ENABLE_LOOKALIKE_AUDIENCES", "ENABLE_INSIGHTS", "ENABLE_REMARKETING",
                            "ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET", "ENABLE_HIDE_ABSOLUTE_AUDIENCE_SIZES",
                            "ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_DEBUG_MODE", "ENABLE_DATA_PARTNER",
                            "ENABLE_TIMER_REPORT", "ENABLE_EXCLUDE_SEED_AUDIENCE",
                            "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD", "ENABLE_RULE_BASED_AUDIENCES"};

Strings without(Strings features, const Strings& dropped) {
    std::erase_if(features, [&](const std::string& f) { return std::ranges::find(dropped, f) != dropped.end(); });
    return features;
}

const Strings ALWAYS = {"ingest_demographics", "ingest_segments", "ingest_embeddings", "ingest_audiences",
                        "ingest_matching", "compute_relevant_users", "compute_overlap", "compute_overlap_statistics",
                        "get_data_attributes"};
const Strings LOOKALIKE_BLOCK = {"prepare_user_data",
                                 "score_users",
                                 "score_users_for_model_evaluation",
                                 "estimate_audience_size_for_advertiser_lal",
                                 "estimate_audience_size_for_publisher_lal",
                                 "get_lookalike_audience_statistics_id",
                                 "get_audience_user_list_for_publisher_lal",
                                 "create_audience_user_list_lal",
                                 "run_create_audience_user_list_lal"};
const Strings LISTING_BLOCK = {"get_audiences_for_advertiser",         "get_audiences_for_publisher",
                               "get_audience_user_list_for_publisher", "create_audience_user_list",
                               "run_create_audience_user_list",        "estimate_audience_size_for_advertiser",
                               "estimate_audience_size_for_publisher"};

TEST(AbMediaV01Graph, WithoutFeatures) {
    const auto room = compile({});
    EXPECT_EQ(ids(room),
              (Strings{"config.json", "zt_media_dav", "attestation_specification-driver",
                       "attestation_specification-python", "audiences", "__validation_script", "__validation_check",
                       "audiences_validation_config", "audiences_validation", "audiences_validation_log",
                       "audiences_validation_report",
                       "audiences_validation_check", "matching", "segments", "demographics", "embeddings",
                       "audiences.json", "ingest_demographics_script", "ingest_demographics", "ingest_segments_script",
                       "ingest_segments", "ingest_embeddings_script", "ingest_embeddings", "ingest_audiences_script",
                       "ingest_audiences", "ingest_matching_script", "ingest_matching", "ingest_audiences_report",
                       "compute_relevant_users_script.py", "compute_relevant_users", "compute_overlap_script.py",
                       "compute_overlap", "compute_overlap_statistics_script.py", "compute_overlap_statistics",
                       "get_data_attributes_script.py", "get_data_attributes", "authentication_method",
                       "permission_advertiser_adv@a", "permission_publisher_pub@p", "permission_observer_obs@o",
                       "permission_agency_agency@g"}));
    EXPECT_EQ(room.id, "room-id");
    EXPECT_EQ(room.name, "Room");
    EXPECT_EQ(room.description, "Room");
    EXPECT_TRUE(std::holds_alternative<dr::AffectedDataOwnersApprovePolicy>(room.governance_protocol->policy));
    EXPECT_EQ(content(room, "config.json"),
              R"({"modelEvaluation":null,"enableDebugMode":false,"enableRemarketing":false,"enableInsights":false,)"
              R"("enableLookalikeAudiences":false,"enableHideAbsoluteAudienceSizes":false,)"
              R"("enableRuleBasedAudiences":false})");
    EXPECT_EQ(content(room, "zt_media_dav"), zrc::assets::get("ab_media/v0/zt_media_dav.tar.gz"));
    // Static nodes are the driver's, containers the Python enclave's.
    EXPECT_EQ(branch(room, "config.json").attestation_specification_id, "attestation_specification-driver");
    EXPECT_EQ(branch(room, "config.json").protocol->version, 3U);
    EXPECT_EQ(branch(room, "compute_overlap").attestation_specification_id, "attestation_specification-python");
    EXPECT_EQ(branch(room, "compute_overlap").protocol->version, 5U);
    EXPECT_EQ(branch(room, "compute_overlap").output_format, dr::ComputeNodeOutputFormat::Zip);
    const auto& method = std::get<dr::AuthenticationMethod>(element(room, "authentication_method").element);
    EXPECT_EQ(std::string(method.zt_pki->root_certificate_pem.begin(), method.zt_pki->root_certificate_pem.end()), "PEM");
}

TEST(AbMediaV01Graph, ContainersPerFeatureSet) {
    struct Case {
        Strings features;
        Strings added;  // after the containers every room has
    };
    const std::vector<Case> cases = {
        {{"ENABLE_INSIGHTS"}, {"compute_insights"}},
        {{"ENABLE_REMARKETING"}, LISTING_BLOCK},
        {{"ENABLE_RULE_BASED_AUDIENCES"}, LISTING_BLOCK},
        {LOOKALIKE, join({LOOKALIKE_BLOCK, LISTING_BLOCK})},
        // Model evaluation needs lookalike models; the report comes last.
        {{"ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_REMARKETING"}, LISTING_BLOCK},
        {{"ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_LOOKALIKE_AUDIENCES"},
         join({LOOKALIKE_BLOCK, LISTING_BLOCK, {"retrieve_model_quality_report"}})},
        // The advertiser's downloads exist only beside the blocks they belong to.
        {{"ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"}, {}},
        {{"ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD", "ENABLE_REMARKETING"},
         join({LISTING_BLOCK, {"get_audience_user_list_for_advertiser"}})},
        {without(EVERY_FLAG, {"ENABLE_DEBUG_MODE"}),
         join({LOOKALIKE_BLOCK, {"get_audience_user_list_for_advertiser_lal", "compute_insights"}, LISTING_BLOCK,
               {"get_audience_user_list_for_advertiser", "retrieve_model_quality_report"}})},
        // Names count whole and in their case only.
        {{"enable_remarketing", "ENABLE_INSIGHTS ", "ENABLE_LOOKALIKE", "ENABLE_TIMER_REPORT"}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(python_containers(compile(c.features)), join({ALWAYS, c.added})) << features_json(c.features);
    }
}

TEST(AbMediaV01Graph, ParametersAndTheirPlace) {
    const auto room = compile({"ENABLE_RULE_BASED_AUDIENCES"});
    const auto all = ids(room);
    const auto at = [&](std::string_view id) { return std::ranges::find(all, id) - all.begin(); };
    EXPECT_EQ(at("generate_audience.json") + 1, at("lal_audience.json"));
    EXPECT_EQ(at("lal_audience.json") + 1, at("get_audiences_for_advertiser_script.py"));
    EXPECT_TRUE(std::get<dr::ComputeNodeParameter>(node(room, "generate_audience.json").node).is_required);
    EXPECT_EQ(std::ranges::count(all, std::string("score_users")), 0);
    EXPECT_EQ(python_containers(compile({})).size(), ALWAYS.size());
    EXPECT_EQ(std::ranges::count(ids(compile({})), std::string("generate_audience.json")), 0);
}

TEST(AbMediaV01Graph, Mounts) {
    const std::string archive = "zt_media_dav.tar.gz<-zt_media_dav";
    struct Case {
        Strings features;
        std::string node;
        Strings mounts;
    };
    const std::vector<Case> cases = {
        {{}, "ingest_demographics",
         {"ingest.py<-ingest_demographics_script", "demographics", archive, "config.json"}},
        {{}, "ingest_audiences", {"ingest.py<-ingest_audiences_script", "audiences<-audiences_validation", archive,
                                  "config.json"}},
        {{}, "ingest_matching",
         {"ingest.py<-ingest_matching_script", "ingest_audiences", "matching", archive, "config.json"}},
        {{}, "compute_relevant_users",
         {"run.py<-compute_relevant_users_script.py", "ingest_embeddings", "ingest_segments", "ingest_matching",
          archive}},
        {LOOKALIKE, "score_users",
         {"run.py<-score_users_script.py", "create_audience_user_list", "prepare_user_data", archive, "config.json"}},
        {LOOKALIKE, "create_audience_user_list",
         {"run.py<-create_audience_user_list_script.py", "compute_overlap", "ingest_matching", "ingest_demographics",
          "ingest_segments", "ingest_embeddings", archive, "generate_audience.json", "compute_relevant_users",
          "config.json"}},
        {LOOKALIKE, "create_audience_user_list_lal",
         {"run.py<-create_audience_user_list_lal_script.py", "score_users", "ingest_demographics", "ingest_segments",
          "lal_audience.json", "compute_relevant_users", "compute_overlap", archive, "config.json"}},
        {LOOKALIKE, "run_create_audience_user_list_lal",
         {"run.py<-run_create_audience_user_list_lal_script.py", "create_audience_user_list_lal"}},
        {LOOKALIKE, "score_users_for_model_evaluation",
         {"run.py<-score_users_for_model_evaluation_script.py", "compute_overlap", "prepare_user_data", archive}},
        {LOOKALIKE, "estimate_audience_size_for_publisher_lal",
         {"run.py<-estimate_audience_size_for_publisher_lal_script.py", "create_audience_user_list_lal",
          "audiences.json", "lal_audience.json", archive, "config.json"}},
        {LOOKALIKE, "get_lookalike_audience_statistics_id",
         {"run.py<-get_lookalike_audience_statistics_id_script.py", "score_users", "generate_audience.json", archive,
          "config.json"}},
        // A lookalike audience's users may come from audiences of the overlap.
        {LOOKALIKE, "get_audience_user_list_for_publisher_lal",
         {"run.py<-get_audience_user_list_for_publisher_lal_script.py", "audiences.json", "lal_audience.json",
          "create_audience_user_list_lal", archive, "config.json"}},
        {{"ENABLE_LOOKALIKE_AUDIENCES", "ENABLE_RULE_BASED_AUDIENCES", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"},
         "get_audience_user_list_for_advertiser_lal",
         {"run.py<-get_audience_user_list_for_advertiser_lal_script.py", "audiences.json", "lal_audience.json",
          "create_audience_user_list_lal", archive, "config.json", "compute_overlap"}},
        {{"ENABLE_REMARKETING"}, "get_audience_user_list_for_publisher",
         {"run.py<-get_audience_user_list_for_publisher_script.py", "generate_audience.json", "audiences.json",
          "create_audience_user_list", archive, "config.json"}},
        {{"ENABLE_REMARKETING"}, "get_audiences_for_publisher",
         {"view.py<-get_audiences_for_publisher_script.py", "audiences.json", "config.json", archive}},
        {{"ENABLE_REMARKETING"}, "get_audiences_for_advertiser",
         {"run.py<-get_audiences_for_advertiser_script.py", "audiences.json", "compute_overlap", "config.json",
          archive}},
        {{"ENABLE_LOOKALIKE_AUDIENCES", "ENABLE_MODEL_PERFORMANCE_EVALUATION"}, "retrieve_model_quality_report",
         {"run.py<-retrieve_model_quality_report_script.py", "score_users_for_model_evaluation", archive}},
    };
    for (const auto& c : cases) {
        const auto room = compile(c.features);
        EXPECT_EQ(mounts(room, c.node), c.mounts) << c.node;
        // The node depends on what it mounts, in order, and the validated audiences' check besides.
        Strings dependencies;
        for (const auto& m : image(room, c.node).mount_points) dependencies.push_back(m.dependency);
        if (c.node == "ingest_audiences") dependencies.emplace_back("audiences_validation_check");
        EXPECT_EQ(branch(room, c.node).dependencies, dependencies) << c.node;
        const std::string script = mounts(room, c.node).front();
        EXPECT_EQ(image(room, c.node).command.at(1), "/input/" + script.substr(0, script.find('<')))
            << c.node;
    }
}

TEST(AbMediaV01Graph, BothTriggersRunOneScriptFromNodesOfTheirOwn) {
    const auto room = compile({"ENABLE_LOOKALIKE_AUDIENCES"});
    EXPECT_EQ(content(room, "run_create_audience_user_list_script.py"),
              content(room, "run_create_audience_user_list_lal_script.py"));
}

TEST(AbMediaV01Graph, ContainerSettingsAndDebugCompanions) {
    const auto plain = compile({"ENABLE_REMARKETING"});
    const auto overlap = image(plain, "compute_overlap");
    EXPECT_EQ(overlap.command, (Strings{"python3", "/input/run.py"}));
    EXPECT_EQ(overlap.output_path, "/output");
    EXPECT_FALSE(overlap.enable_logs_on_error || overlap.enable_logs_on_success);
    EXPECT_FALSE(overlap.minimum_container_memory_size || overlap.extra_chunk_cache_size_to_available_memory_ratio);
    const auto report = image(plain, "ingest_audiences_report");
    EXPECT_EQ(report.command, (Strings{"cp", "/input/upstream/report.json", "/output/report.json"}));
    EXPECT_TRUE(report.enable_logs_on_error && report.enable_logs_on_success);
    EXPECT_EQ(std::ranges::count_if(ids(plain), [](const std::string& id) { return id.ends_with("_timer_report"); }), 0);

    // Every container gets a log and a timer report node, in the order of the containers, after
    // the last computation and before the authentication method.
    const auto debug = compile(without(EVERY_FLAG, {"ENABLE_DATA_PARTNER"}));
    const auto containers = python_containers(debug);
    ASSERT_EQ(containers.size(), 29U);
    const auto all = ids(debug);
    auto it = std::ranges::find(all, std::string("retrieve_model_quality_report")) + 1;
    for (const auto& name : containers) {
        EXPECT_EQ(*it++, name + "_log");
        EXPECT_EQ(*it++, name + "_timer_report");
    }
    EXPECT_EQ(*it, "authentication_method");
    EXPECT_TRUE(image(debug, "compute_overlap").enable_logs_on_success);
    EXPECT_EQ(image(debug, "compute_overlap_timer_report").command,
              (Strings{"sh", "-c", "cp /input/upstream/timer_report.csv /output/ 2> /dev/null || :"}));
    EXPECT_EQ(mounts(debug, "compute_overlap_log"), (Strings{"upstream<-compute_overlap"}));
    EXPECT_EQ(branch(debug, "compute_overlap_log").dependencies, (Strings{"compute_overlap"}));
}

TEST(AbMediaV01Graph, LeavesAndTheirRateLimits) {
    Record r = record();
    r.rateLimitPublishDataWindowSeconds = 60;
    r.rateLimitPublishDataNumPerWindow = 0;
    const auto limited = compile({"ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET"}, r);
    for (const char* leaf : {"audiences", "matching", "segments", "demographics", "embeddings"}) {
        const auto& limit = node(limited, leaf).rate_limiting;
        ASSERT_TRUE(limit) << leaf;
        const auto& window = std::get<dr::WindowRateLimitingConfig>(limit->method);
        EXPECT_EQ(window.time_window_seconds, 60U);
        EXPECT_EQ(window.num_max_executions, 0U);
    }
    EXPECT_FALSE(node(limited, "audiences.json").rate_limiting);
    EXPECT_FALSE(node(compile({}), "audiences").rate_limiting);
    const auto& leaves = std::vector<std::pair<std::string, bool>>{
        {"audiences", true}, {"matching", true}, {"segments", false}, {"demographics", false}, {"embeddings", false},
        {"audiences.json", false}};
    for (const auto& [leaf, required] : leaves) {
        EXPECT_EQ(std::get<dr::ComputeNodeLeaf>(node(limited, leaf).node).is_required, required) << leaf;
    }
}

TEST(AbMediaV01Graph, HashedMatchingIdsAreValidatedAsHashes) {
    Record r = record();
    r.matchingIdFormat = format_types::v0::FormatType::STRING;
    EXPECT_NE(content(compile({}, r), "audiences_validation_config").find(R"("matching_id","formatType":"STRING")"),
              std::string::npos);
    r.hashMatchingIdWith = format_types::v0::HashingAlgorithm::SHA256_HEX;
    const auto config = content(compile({}, r), "audiences_validation_config");
    EXPECT_NE(config.find(R"("matching_id","formatType":"HASH_SHA256_HEX")"), std::string::npos);
}

TEST(AbMediaV01Graph, RoomConfigurationFile) {
    Record r = record();
    r.modelEvaluation = zrc::media::ModelEvaluationConfig{
        {zrc::media::ModelEvaluationType::JACCARD}, {}};
    EXPECT_EQ(content(compile({"ENABLE_REMARKETING", "ENABLE_HIDE_ABSOLUTE_AUDIENCE_SIZES", "ENABLE_DATA_PARTNER",
                               "ENABLE_REMARKETING", "enable_insights"},
                              r),
                      "config.json"),
              R"({"modelEvaluation":{"preScopeMerge":["JACCARD"],"postScopeMerge":[]},"enableDebugMode":false,)"
              R"("enableRemarketing":true,"enableInsights":false,"enableLookalikeAudiences":false,)"
              R"("enableHideAbsoluteAudienceSizes":true,"enableRuleBasedAudiences":false})");
}

// ---- permissions ---------------------------------------------------------------------------------

const Strings BASE = {"RetrieveDataRoom", "UpdateDataRoomStatus", "RetrievePublishedDatasets",
                      "Exec compute_overlap_statistics", "Retrieve compute_overlap_statistics"};
const Strings AUDIENCES_TABLE = {"Exec ingest_audiences_report", "Retrieve ingest_audiences_report",
                                 "Exec audiences_validation_report", "Retrieve audiences_validation_report",
                                 "LeafCrud audiences"};
const Strings OBSERVER_BASE = {"RetrieveDataRoom", "RetrievePublishedDatasets", "Exec compute_overlap_statistics",
                               "Retrieve compute_overlap_statistics", "RetrieveAuditLog"};

Strings exec_retrieve(std::initializer_list<std::string_view> nodes) {
    Strings out;
    for (auto n : nodes) {
        out.push_back("Exec " + std::string(n));
        out.push_back("Retrieve " + std::string(n));
    }
    return out;
}

TEST(AbMediaV01Permissions, WithoutFeatures) {
    const auto room = compile({});
    EXPECT_EQ(permissions(room, "permission_advertiser_adv@a"), join({BASE, {"RetrieveAuditLog"}, AUDIENCES_TABLE}));
    EXPECT_EQ(permissions(room, "permission_publisher_pub@p"),
              join({BASE,
                    {"LeafCrud matching", "LeafCrud segments", "LeafCrud demographics", "LeafCrud embeddings",
                     "RetrieveAuditLog", "ExecuteDevelopmentCompute"}}));
    EXPECT_EQ(permissions(room, "permission_observer_obs@o"), OBSERVER_BASE);
    EXPECT_EQ(permissions(room, "permission_agency_agency@g"), join({BASE, {"RetrieveAuditLog"}}));
    const auto& user = std::get<dr::UserPermission>(element(room, "permission_agency_agency@g").element);
    EXPECT_EQ(user.email, "agency@g");
    EXPECT_EQ(user.authentication_method_id, "authentication_method");
}

TEST(AbMediaV01Permissions, EveryFlagButDebugAndDataPartners) {
    const auto room = compile(without(EVERY_FLAG, {"ENABLE_DEBUG_MODE", "ENABLE_DATA_PARTNER"}));
    const Strings advertiser_tail = join({exec_retrieve({"run_create_audience_user_list_lal",
                                                         "estimate_audience_size_for_advertiser_lal",
                                                         "get_lookalike_audience_statistics_id",
                                                         "get_audience_user_list_for_advertiser_lal",
                                                         "get_audiences_for_advertiser"}),
                                          {"LeafCrud audiences.json"},
                                          exec_retrieve({"run_create_audience_user_list",
                                                         "estimate_audience_size_for_advertiser",
                                                         "get_data_attributes",
                                                         "get_audience_user_list_for_advertiser"})});
    const Strings insights = exec_retrieve({"compute_insights"});
    EXPECT_EQ(permissions(room, "permission_advertiser_adv@a"),
              join({BASE, {"RetrieveAuditLog", "ExecuteDevelopmentCompute"}, AUDIENCES_TABLE, insights,
                    advertiser_tail}));
    EXPECT_EQ(permissions(room, "permission_agency_agency@g"),
              join({BASE, {"RetrieveAuditLog", "ExecuteDevelopmentCompute"}, insights, advertiser_tail}));
    EXPECT_EQ(permissions(room, "permission_publisher_pub@p"),
              join({BASE,
                    {"LeafCrud matching", "LeafCrud segments", "LeafCrud demographics", "LeafCrud embeddings",
                     "RetrieveAuditLog", "ExecuteDevelopmentCompute"},
                    insights,
                    exec_retrieve({"estimate_audience_size_for_publisher_lal",
                                   "get_audience_user_list_for_publisher_lal", "get_lookalike_audience_statistics_id",
                                   "get_audiences_for_publisher", "get_audience_user_list_for_publisher",
                                   "estimate_audience_size_for_publisher"})}));
    EXPECT_EQ(permissions(room, "permission_observer_obs@o"),
              join({OBSERVER_BASE, insights,
                    exec_retrieve({"estimate_audience_size_for_advertiser_lal", "get_audiences_for_advertiser",
                                   "estimate_audience_size_for_advertiser"})}));
    // The model quality service is the last participant, with its report and the room.
    const auto service = "permission_zantrel_" + std::string(zrc::media::MODEL_QUALITY_SERVICE_EMAIL);
    EXPECT_EQ(ids(room).back(), service);
    EXPECT_EQ(permissions(room, service),
              join({exec_retrieve({"retrieve_model_quality_report"}),
                    {"RetrieveDataRoom", "RetrievePublishedDatasets"}}));
}

TEST(AbMediaV01Permissions, DataPartnersOwnTheAudiencesTable) {
    const auto room = compile({"ENABLE_DATA_PARTNER", "ENABLE_INSIGHTS", "ENABLE_REMARKETING"});
    EXPECT_EQ(permissions(room, "permission_data_partner_dp@d"),
              join({OBSERVER_BASE, AUDIENCES_TABLE, {"Exec compute_insights", "Exec get_audiences_for_advertiser"}}));
    const auto advertiser = permissions(room, "permission_advertiser_adv@a");
    EXPECT_EQ(std::ranges::count(advertiser, std::string("LeafCrud audiences")), 0);
    EXPECT_EQ(ids(room).back(), "permission_data_partner_dp@d");
}

TEST(AbMediaV01Permissions, DebugGrantsComeFirstAndTheParticipantsReadTheModelQualityReport) {
    const auto room = compile({"ENABLE_DEBUG_MODE", "ENABLE_DATA_PARTNER", "ENABLE_LOOKALIKE_AUDIENCES",
                               "ENABLE_MODEL_PERFORMANCE_EVALUATION"});
    const auto containers = python_containers(room);
    for (const char* user : {"permission_advertiser_adv@a", "permission_publisher_pub@p", "permission_observer_obs@o",
                             "permission_agency_agency@g", "permission_data_partner_dp@d"}) {
        const auto granted = permissions(room, user);
        ASSERT_GT(granted.size(), 4 * containers.size());
        for (std::size_t i = 0; i < containers.size(); ++i) {
            EXPECT_EQ(granted[4 * i], "Exec " + containers[i] + "_log");
            EXPECT_EQ(granted[4 * i + 3], "Retrieve " + containers[i] + "_timer_report");
        }
        EXPECT_EQ(std::ranges::count(granted, std::string("RetrieveDataRoom")), 2) << user;
        EXPECT_EQ(granted.back(), "RetrievePublishedDatasets") << user;
    }
    const auto service = "permission_zantrel_" + std::string(zrc::media::MODEL_QUALITY_SERVICE_EMAIL);
    EXPECT_EQ(permissions(room, service).size(), 4U);
}

TEST(AbMediaV01Permissions, NoServiceParticipantWithoutLookalikeModels) {
    for (const Strings& features :
         {Strings{"ENABLE_MODEL_PERFORMANCE_EVALUATION"}, Strings{"ENABLE_LOOKALIKE_AUDIENCES"}}) {
        EXPECT_FALSE(ids(compile(features)).back().starts_with("permission_zantrel_")) << features_json(features);
    }
}

// ---- participants ----------------------------------------------------------------------------------

TEST(AbMediaV01Participants, Checks) {
    struct Case {
        std::string name;
        Strings features;
        void (*change)(Record&);
        std::string error;
    };
    const std::vector<Case> cases = {
        {"main advertiser missing, and the publisher too: the advertiser is named",
         {},
         [](Record& r) {
             r.advertiserEmails = {};
             r.publisherEmails = {"x"};
         },
         "User adv@a is set as the main advertiser, however is not listed in the advertiser list []"},
        {"main publisher in another case",
         {},
         [](Record& r) { r.publisherEmails = {"PUB@p", "a\"b"}; },
         R"(User pub@p is set as the main publisher, however is not listed in the publisher list ["PUB@p", "a\"b"])"},
        {"two roles",
         {},
         [](Record& r) { r.observerEmails = {"pub@p"}; },
         "User pub@p cannot have multiple roles"},
        {"data partners switched on without any",
         {"ENABLE_DATA_PARTNER"},
         [](Record& r) { r.dataPartnerEmails.reset(); },
         "Data partner emails not provided"},
        {"an attestation that does not decode comes before the roles",
         {},
         [](Record& r) {
             r.driverEnclaveSpecification.attestationProtoBase64 = "A";
             r.advertiserEmails = {};
         },
         "Failed to decode attestation specification: Encoded text cannot have a 6-bit remainder."},
    };
    for (const auto& c : cases) {
        Record r = record();
        c.change(r);
        EXPECT_EQ(compile_error(c.features, r), c.error) << c.name;
    }
}

TEST(AbMediaV01Participants, RepeatsAndDataPartners) {
    Record r = record();
    r.advertiserEmails = {"adv@a", "adv@a"};
    r.dataPartnerEmails = Strings{"agency@g"};
    const auto all = ids(compile({"ENABLE_DATA_PARTNER"}, r));
    EXPECT_EQ(std::ranges::count(all, std::string("permission_advertiser_adv@a")), 2);
    EXPECT_EQ(all.back(), "permission_data_partner_agency@g");
    r.dataPartnerEmails = Strings{};
    EXPECT_EQ(ids(compile({"ENABLE_DATA_PARTNER"}, r)).back(), "permission_agency_agency@g");
    EXPECT_EQ(ids(compile({}, record())).back(), "permission_agency_agency@g");
}

// ---- v1 --------------------------------------------------------------------------------------------

TEST(AbMediaV01Versions, V1DiffersInItsPackageAndUserListScriptsOnly) {
    const auto features = without(EVERY_FLAG, {"ENABLE_DEBUG_MODE"});
    const auto a = compile(features, record(), v0::V0::graph);
    const auto b = compile(features, record(), v1::V1::graph);
    ASSERT_EQ(ids(a), ids(b));
    Strings differing;
    for (std::size_t i = 0; i < elements(a).size(); ++i) {
        if (!(elements(a)[i] == elements(b)[i])) differing.push_back(elements(a)[i].id);
    }
    EXPECT_EQ(differing, (Strings{"zt_media_dav", "get_audience_user_list_for_publisher_lal_script.py",
                                  "get_audience_user_list_for_advertiser_lal_script.py",
                                  "get_audience_user_list_for_publisher_script.py",
                                  "get_audience_user_list_for_advertiser_script.py"}));
    EXPECT_EQ(content(b, "zt_media_dav"), zrc::assets::get("ab_media/v1/zt_media_dav.tar.gz"));
    EXPECT_TRUE(a == compile(features, record(), v0::V0::graph));
}

TEST(AbMediaV01Switches, ExactWholeEntries) {
    using C = ig::AbMediaCompiler;
    EXPECT_FALSE(C::enable_model_performance_evaluation({"ENABLE_MODEL_PERFORMANCE_EVALUATION"}));
    EXPECT_TRUE(C::enable_model_performance_evaluation(
        {"ENABLE_LOOKALIKE_AUDIENCES", "x", "ENABLE_MODEL_PERFORMANCE_EVALUATION"}));
    EXPECT_FALSE(C::enable_remarketing({"ENABLE_REMARKETING ", "enable_remarketing"}));
    EXPECT_TRUE(C::enable_ruled_based_audiences({"ENABLE_RULE_BASED_AUDIENCES", "ENABLE_RULE_BASED_AUDIENCES"}));
    EXPECT_EQ(std::get<dr::LeafCrudPermission>(ig::P::leaf_crud("matching").permission).leaf_node_id, "matching");
}

}  // namespace
