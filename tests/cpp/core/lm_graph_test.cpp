// The node sets of lookalike media rooms, legacy rooms v0 to v2 and computations v0 to v3: the
// elements in their order, what the containers mount, who may use what, the switches and
// features, the assets placed, and the room-level checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lm_support.hpp"
#include "zrc/assets.hpp"

namespace {

using namespace lm_test;

const Strings VALIDATION = {"audiences",          "__validation_script",         "__validation_check",
                            "audiences_validation_config", "audiences_validation", "audiences_validation_report",
                            "audiences_validation_check"};
const Strings LEAVES = {"matching", "segments", "demographics", "embeddings", "activated_audiences.json"};
const Strings INGEST = {"ingest_demographics_script", "ingest_demographics", "ingest_segments_script",
                        "ingest_segments", "ingest_embeddings_script", "ingest_embeddings"};
const Strings MATCHING_INFO = {"ingest_matching_info_script", "ingest_matching_info"};
const Strings AUDIENCES_THEN_MATCHING = {"ingest_audiences_script", "ingest_audiences", "ingest_matching_script",
                                         "ingest_matching", "ingest_audiences_report"};

// The computations from the relevant users to the audience sizes, each after its script.
Strings computations(bool prepared_training) {
    Strings out;
    for (const char* name : {"compute_relevant_users", "overlap_basic", "consentless_overlap_insights",
                             "prepare_training_data", "score_users", "create_activated_audiences",
                             "get_lookalike_audience", "modelled_audience_insights", "modelled_audience_insights_view",
                             "view_activated_audiences", "view_published_activated_audiences", "compute_audience_sizes"}) {
        if (!prepared_training && std::string_view(name) == "prepare_training_data") continue;
        out.push_back(std::string(name) + "_script.py");
        if (std::string_view(name) == "get_lookalike_audience") out.emplace_back("requested_audience.json");
        out.emplace_back(name);
    }
    return out;
}

const Strings USERS = {"permission_advertiser_adv@a", "permission_publisher_pub@p", "permission_observer_obs@o",
                       "permission_agency_agency@g"};
const Strings ATTESTATIONS = {"attestation_specification-driver", "attestation_specification-python"};

struct RoomCase {
    std::string name;
    std::string document;
    Strings ids;
    std::string archive;
};

TEST(LookalikeGraph, ElementsOfEachVersion) {
    const std::vector<RoomCase> cases = {
        {"legacy v0", legacy_room("v0"),
         join({ATTESTATIONS, VALIDATION, LEAVES, INGEST, MATCHING_INFO, {"zt_media_dav", "media_data_room_config.json"},
               computations(false), {"authentication_method"}, USERS}),
         "lookalike_media/legacy_v0/zt_media_dav.tar.gz"},
        {"legacy v1", legacy_room("v1"),
         join({ATTESTATIONS, VALIDATION, LEAVES, INGEST, MATCHING_INFO, {"zt_media_dav", "media_data_room_config.json"},
               computations(false), {"authentication_method"}, USERS}),
         "lookalike_media/legacy_v1/zt_media_dav.tar.gz"},
        {"legacy v2", legacy_room("v2"),
         join({ATTESTATIONS, VALIDATION, LEAVES, INGEST, AUDIENCES_THEN_MATCHING,
               {"zt_media_dav", "media_data_room_config.json"}, computations(false), {"authentication_method"}, USERS}),
         "lookalike_media/legacy_v2/zt_media_dav.tar.gz"},
        {"computation v0", room("v0"),
         join({ATTESTATIONS, VALIDATION, LEAVES, INGEST, AUDIENCES_THEN_MATCHING,
               {"zt_media_dav", "media_data_room_config.json"}, computations(false), {"authentication_method"}, USERS}),
         "lookalike_media/legacy_v2/zt_media_dav.tar.gz"},
        {"computation v1", room("v1"),
         join({ATTESTATIONS, VALIDATION, LEAVES, INGEST, AUDIENCES_THEN_MATCHING, {"zt_media_dav", "lm_dav_config.json"},
               computations(true), {"authentication_method"}, USERS}),
         "lookalike_media/compute_v1/zt_media_dav.tar.gz"},
        {"computation v3", room("v3"),
         join({ATTESTATIONS, VALIDATION, LEAVES, INGEST, AUDIENCES_THEN_MATCHING, {"zt_media_dav", "lm_dav_config.json"},
               computations(true), {"authentication_method"}, USERS}),
         "lookalike_media/compute_v3/zt_media_dav.tar.gz"},
    };
    for (const RoomCase& c : cases) {
        const auto compiled = compile(c.document);
        EXPECT_EQ(ids(compiled), c.ids) << c.name;
        EXPECT_EQ(compiled.id, "room-id");
        EXPECT_EQ(compiled.description, compiled.name);
        EXPECT_TRUE(std::holds_alternative<dr::AffectedDataOwnersApprovePolicy>(compiled.governance_protocol->policy));
        EXPECT_EQ(content(compiled, "zt_media_dav"), zrc::assets::get(c.archive)) << c.name;
        EXPECT_EQ(branch(compiled, "zt_media_dav").attestation_specification_id, "attestation_specification-driver");
        EXPECT_EQ(branch(compiled, "score_users").protocol->version, 5U);
    }
}

// Every script node holds the asset of the README's table for its room.
TEST(LookalikeGraph, ScriptsAreTheRoomsAssets) {
    const auto legacy = compile(legacy_room("v1"));
    EXPECT_EQ(content(legacy, "ingest_matching_info_script"),
              zrc::assets::get("lookalike_media/legacy_v1/scripts/ingest_matching_info.py"));
    EXPECT_EQ(content(legacy, "view_activated_audiences_script.py"),
              zrc::assets::get("lookalike_media/legacy_v0/scripts/view_activated_audiences.py"));
    const auto v0 = compile(room("v0"));
    EXPECT_EQ(content(v0, "score_users_script.py"), zrc::assets::get("lookalike_media/legacy_v2/scripts/score_users.py"));
    const auto v2 = compile(room("v2"));
    const auto v3 = compile(room("v3"));
    for (const char* id : {"consentless_overlap_insights_script.py", "modelled_audience_insights_script.py"}) {
        EXPECT_NE(content(v2, id), content(v3, id)) << id;
    }
    EXPECT_EQ(content(v3, "modelled_audience_insights_script.py"),
              zrc::assets::get("lookalike_media/compute_v3/scripts/modelled_audience_insights.py"));
    EXPECT_EQ(content(v3, "score_users_script.py"), content(v2, "score_users_script.py"));
    EXPECT_EQ(content(v2, "zt_media_dav"), zrc::assets::get("lookalike_media/compute_v1/zt_media_dav.tar.gz"));
}

TEST(LookalikeGraph, ContainersMountsAndDependencies) {
    const auto legacy = compile(legacy_room("v0"));
    // The matching data is depended on twice: mounted, then waited for.
    EXPECT_EQ(branch(legacy, "ingest_matching_info").dependencies,
              (Strings{"ingest_matching_info_script", "audiences_validation", "matching", "zt_media_dav",
                       "audiences_validation_check", "matching"}));
    EXPECT_EQ(mounts(legacy, "ingest_matching_info"),
              (Strings{"ingest.py<-ingest_matching_info_script", "audiences<-audiences_validation", "matching",
                       "zt_media_dav-0.1.0.tar.gz<-zt_media_dav"}));
    EXPECT_EQ(mounts(legacy, "overlap_basic"),
              (Strings{"run.py<-overlap_basic_script.py", "ingest_matching_info", "compute_relevant_users",
                       "zt_media_dav-0.1.0.tar.gz<-zt_media_dav"}));
    EXPECT_EQ(image(legacy, "view_published_activated_audiences").command,
              (Strings{"python3", "/input/view.py"}));

    const auto v0 = compile(room("v0"));
    EXPECT_EQ(branch(v0, "ingest_audiences").dependencies,
              (Strings{"ingest_audiences_script", "audiences_validation", "zt_media_dav", "audiences_validation_check"}));
    EXPECT_EQ(mounts(v0, "consentless_overlap_insights"),
              (Strings{"run.py<-consentless_overlap_insights_script.py", "compute_relevant_users", "ingest_audiences",
                       "ingest_matching", "ingest_demographics", "ingest_segments",
                       "zt_media_dav-0.3.0.tar.gz<-zt_media_dav"}));
    const auto report = image(v0, "ingest_audiences_report");
    EXPECT_EQ(report.command, (Strings{"cp", "/input/upstream/report.json", "/output/report.json"}));
    EXPECT_TRUE(report.enable_logs_on_error && report.enable_logs_on_success);
    EXPECT_EQ(branch(v0, "ingest_audiences_report").dependencies, Strings{"ingest_audiences"});

    const auto v1 = compile(room("v1"));
    EXPECT_EQ(branch(v1, "ingest_audiences").dependencies,
              (Strings{"ingest_audiences_script", "audiences_validation", "zt_media_dav", "lm_dav_config.json",
                       "audiences_validation_check"}));
    EXPECT_EQ(mounts(v1, "score_users"), (Strings{"run.py<-score_users_script.py", "prepare_training_data",
                                                  "zt_media_dav.tar.gz<-zt_media_dav", "lm_dav_config.json"}));
    EXPECT_EQ(mounts(v1, "view_activated_audiences"),
              (Strings{"run.py<-view_activated_audiences_script.py", "activated_audiences.json", "lm_dav_config.json"}));
    EXPECT_EQ(branch(v1, "get_lookalike_audience").dependencies,
              (Strings{"get_lookalike_audience_script.py", "activated_audiences.json", "requested_audience.json",
                       "create_activated_audiences", "zt_media_dav", "lm_dav_config.json"}));

    // The memory settings: the heavy containers ask for them, the others take the worker's defaults.
    for (const auto* compiled : {&legacy, &v0, &v1}) {
        for (const char* id : {"ingest_segments", "compute_relevant_users", "overlap_basic",
                               "consentless_overlap_insights", "modelled_audience_insights"}) {
            EXPECT_EQ(image(*compiled, id).minimum_container_memory_size, 2147483648U) << id;
            EXPECT_EQ(image(*compiled, id).extra_chunk_cache_size_to_available_memory_ratio, 1.0F) << id;
        }
        for (const char* id : {"score_users", "get_lookalike_audience", "compute_audience_sizes",
                               "view_activated_audiences"}) {
            EXPECT_FALSE(image(*compiled, id).minimum_container_memory_size) << id;
            EXPECT_FALSE(image(*compiled, id).extra_chunk_cache_size_to_available_memory_ratio) << id;
        }
    }
    EXPECT_EQ(image(v1, "prepare_training_data").minimum_container_memory_size, 2147483648U);
}

TEST(LookalikeGraph, ConfigurationFiles) {
    const auto legacy = compile(legacy_room("v2"));
    EXPECT_EQ(branch(legacy, "media_data_room_config.json").config, (Bytes{0x06, 0x12, 0x04, 0x0a, 0x02, 0x7b, 0x7d}));
    // The validation of the audiences: unique rows in the first legacy rooms only.
    EXPECT_EQ(content(compile(legacy_room("v1", {{"hashMatchingIdWith", R"("SHA256_HEX")"}})),
                      "audiences_validation_config"),
              R"({"version":"v0","config":{"columns":[{"name":"matching_id","formatType":"HASH_SHA256_HEX",)"
              R"("allowNull":false},{"name":"audience_type","formatType":"STRING","allowNull":false}],)"
              R"("table":{"uniqueness":{"uniqueKeys":[{"columns":[0,1]}]}}}})");
    EXPECT_EQ(content(legacy, "audiences_validation_config"),
              R"({"version":"v0","config":{"columns":[{"name":"matching_id","formatType":"EMAIL","allowNull":false},)"
              R"({"name":"audience_type","formatType":"STRING","allowNull":false}],"table":{}}})");

    // The scripts' configuration follows the record; the debug nodes follow the features.
    EXPECT_EQ(content(compile(room("v1", {"ENABLE_DEBUG_MODE"})), "lm_dav_config.json"),
              R"({"modelEvaluation":null,"enableDebugMode":false})");
    EXPECT_EQ(content(compile(room("v2", {}, {{"enableDebugMode", "true"},
                                               {"modelEvaluation", R"({"preScopeMerge":["ROC_CURVE","JACCARD"],)"
                                                                   R"("postScopeMerge":["DISTANCE_TO_EMBEDDING"]})"}})),
                      "lm_dav_config.json"),
              R"({"modelEvaluation":{"preScopeMerge":["ROC_CURVE","JACCARD"],"postScopeMerge":)"
              R"(["DISTANCE_TO_EMBEDDING"]},"enableDebugMode":true})");
}

// The permissions of each role, as the user permission elements carry them.
struct GrantCase {
    std::string name;
    std::string document;
    std::size_t advertiser, publisher, observer, agency;
};

TEST(LookalikeGraph, PermissionsPerRole) {
    const std::vector<GrantCase> cases = {
        {"legacy v0", legacy_room("v0"), 15, 15, 4, 11},
        {"legacy v1", legacy_room("v1"), 15, 16, 5, 12},
        {"legacy v2", legacy_room("v2"), 17, 16, 5, 14},
        {"computation v0", room("v0"), 17, 16, 5, 14},
        {"computation v2", room("v2"), 17, 16, 5, 14},
        {"computation v1 with model evaluation", room("v1", {"ENABLE_MODEL_PERFORMANCE_EVALUATION"}), 19, 18, 7, 16},
        {"computation v1 with debug mode", room("v1", {"ENABLE_DEBUG_MODE"}), 69, 68, 57, 66},
        {"computation v3 with both", room("v3", {"ENABLE_DEBUG_MODE", "ENABLE_MODEL_PERFORMANCE_EVALUATION"}), 75, 74,
         63, 72},
        // Computation v0 has no debug nodes and no model quality report.
        {"computation v0 with both", room("v0", {"ENABLE_DEBUG_MODE", "ENABLE_MODEL_PERFORMANCE_EVALUATION"}), 17, 16,
         5, 14},
    };
    for (const GrantCase& c : cases) {
        const auto compiled = compile(c.document);
        EXPECT_EQ(permissions(compiled, "permission_advertiser_adv@a").size(), c.advertiser) << c.name;
        EXPECT_EQ(permissions(compiled, "permission_publisher_pub@p").size(), c.publisher) << c.name;
        EXPECT_EQ(permissions(compiled, "permission_observer_obs@o").size(), c.observer) << c.name;
        EXPECT_EQ(permissions(compiled, "permission_agency_agency@g").size(), c.agency) << c.name;
    }
    EXPECT_EQ(permissions(compile(legacy_room("v0")), "permission_observer_obs@o"),
              (Strings{"RetrieveDataRoom", "RetrievePublishedDatasets", "Exec consentless_overlap_insights",
                       "Retrieve consentless_overlap_insights"}));
    EXPECT_EQ(permissions(compile(room("v0")), "permission_observer_obs@o"),
              (Strings{"RetrieveDataRoom", "RetrievePublishedDatasets", "Exec consentless_overlap_insights",
                       "Retrieve consentless_overlap_insights", "Exec compute_audience_sizes"}));
    EXPECT_EQ(permissions(compile(room("v1")), "permission_agency_agency@g"),
              (Strings{"RetrieveDataRoom", "RetrievePublishedDatasets", "UpdateDataRoomStatus",
                       "Exec consentless_overlap_insights", "Retrieve consentless_overlap_insights",
                       "Exec compute_audience_sizes", "Retrieve compute_audience_sizes",
                       "Exec modelled_audience_insights", "Retrieve modelled_audience_insights",
                       "Exec view_activated_audiences", "Retrieve view_activated_audiences",
                       "LeafCrud activated_audiences.json", "Exec ingest_audiences_report",
                       "Retrieve ingest_audiences_report"}));
}

// Audit log and development computations: the record's switches in legacy rooms, the features
// from computation v0 on; each is a grant of its own after the others, the publisher's
// development permission last.
TEST(LookalikeGraph, AuditLogAndDevelopment) {
    const std::vector<std::string> documents = {
        legacy_room("v0", {{"enableAuditLogRetrieval", "true"}, {"enableDevComputations", "true"}}),
        legacy_room("v2", {{"enableAuditLogRetrieval", "true"}, {"enableDevComputations", "true"}}),
        room("v0", {"ENABLE_DEV_COMPUTATIONS", "ENABLE_AUDIT_LOG_RETRIEVAL", "ENABLE_DEV_COMPUTATIONS"}),
        room("v1", {"ENABLE_AUDIT_LOG_RETRIEVAL", "ENABLE_DEV_COMPUTATIONS", "ENABLE_MODEL_PERFORMANCE_EVALUATION"}),
    };
    for (const std::string& document : documents) {
        const auto compiled = compile(document);
        const auto publisher = permissions(compiled, "permission_publisher_pub@p");
        EXPECT_EQ(Strings(publisher.end() - 2, publisher.end()),
                  (Strings{"RetrieveAuditLog", "ExecuteDevelopmentCompute"}))
            << document;
        for (const char* user : {"permission_advertiser_adv@a", "permission_observer_obs@o", "permission_agency_agency@g"})
            EXPECT_EQ(permissions(compiled, user).back(), "RetrieveAuditLog") << document;
    }
    // Names count whole and in their case only; the legacy switches that change nothing stay so.
    EXPECT_EQ(compile(room("v1", {"enable_audit_log_retrieval", " ENABLE_DEV_COMPUTATIONS", "ENABLE_TIMER_REPORT",
                                  "NOISY_OUTPUTS", "GENERATE_INSIGHTS_COMPUTATION"})),
              compile(room("v1")));
    EXPECT_EQ(compile(legacy_room("v1", {{"enableDownloadByPublisher", "true"},
                                         {"enableDownloadByAdvertiser", "true"},
                                         {"enableDownloadByAgency", "true"},
                                         {"enableOverlapInsights", "true"}})),
              compile(legacy_room("v1")));
}

TEST(LookalikeGraph, DebugModeAndModelQuality) {
    const auto plain = compile(room("v1"));
    EXPECT_FALSE(image(plain, "ingest_segments").enable_logs_on_error);

    const auto both = compile(room("v2", {"ENABLE_DEBUG_MODE", "ENABLE_MODEL_PERFORMANCE_EVALUATION"}));
    const Strings all = ids(both);
    auto at = std::ranges::find(all, "compute_audience_sizes");
    ASSERT_NE(at, all.end());
    EXPECT_EQ(Strings(at + 1, at + 7),
              (Strings{"retrieve_model_quality_report_script.py", "retrieve_model_quality_report",
                       "compute_relevant_users_log", "compute_relevant_users_timer_report", "prepare_training_data_log",
                       "prepare_training_data_timer_report"}));
    EXPECT_EQ(Strings(at + 29, at + 32),
              (Strings{"retrieve_model_quality_report_log", "retrieve_model_quality_report_timer_report",
                       "authentication_method"}));
    EXPECT_EQ(image(both, "score_users_timer_report").command,
              (Strings{"sh", "-c", "cp /input/upstream/timer_report.csv /output/ 2> /dev/null || :"}));
    EXPECT_EQ(branch(both, "ingest_matching_log").dependencies, Strings{"ingest_matching"});
    EXPECT_TRUE(image(both, "ingest_segments").enable_logs_on_success);
    EXPECT_TRUE(image(both, "view_activated_audiences").enable_logs_on_error);
    EXPECT_EQ(mounts(both, "retrieve_model_quality_report"),
              (Strings{"run.py<-retrieve_model_quality_report_script.py", "score_users",
                       "zt_media_dav.tar.gz<-zt_media_dav", "lm_dav_config.json"}));

    // Every list starts with the debug grants and holds the model quality grants after the others.
    const auto observer = permissions(both, "permission_observer_obs@o");
    EXPECT_EQ(Strings(observer.begin(), observer.begin() + 2),
              (Strings{"Exec compute_relevant_users_log", "Retrieve compute_relevant_users_log"}));
    EXPECT_EQ(Strings(observer.end() - 2, observer.end()),
              (Strings{"Exec retrieve_model_quality_report", "Retrieve retrieve_model_quality_report"}));

    // Computation v0 tests neither feature: its containers do not log.
    const auto v0 = compile(room("v0", {"ENABLE_DEBUG_MODE"}));
    EXPECT_FALSE(image(v0, "ingest_segments").enable_logs_on_error);
    EXPECT_EQ(ids(v0), ids(compile(room("v0"))));
}

TEST(LookalikeGraph, PublishRateLimits) {
    const Members limits = {{"rateLimitPublishDataWindowSeconds", "0"}, {"rateLimitPublishDataNumPerWindow", "0"}};
    struct Case {
        std::string version;
        bool activated_audiences_limited;
    };
    for (const Case& c : std::vector<Case>{{"v0", true}, {"v1", true}, {"v2", false}, {"v3", false}}) {
        const auto compiled = compile(room(c.version, {"ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET"}, limits));
        for (const auto& e : elements(compiled)) {
            const auto* n = std::get_if<dr::ComputeNode>(&e.element);
            if (!n) continue;
            const bool leaf = std::holds_alternative<dr::ComputeNodeLeaf>(n->node);
            const bool limited = leaf && (e.id != "activated_audiences.json" || c.activated_audiences_limited);
            ASSERT_EQ(n->rate_limiting.has_value(), limited) << c.version << " " << e.id;
            if (limited) {
                const auto& window = std::get<dr::WindowRateLimitingConfig>(n->rate_limiting->method);
                EXPECT_EQ(window.time_window_seconds, 0U);
                EXPECT_EQ(window.num_max_executions, 0U);
            }
        }
        EXPECT_FALSE(node(compile(room(c.version)), "audiences").rate_limiting) << c.version;
    }
    const auto defaults = compile(room("v1", {"ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET"}));
    const auto& window = std::get<dr::WindowRateLimitingConfig>(node(defaults, "matching").rate_limiting->method);
    EXPECT_EQ(window.time_window_seconds, 604800U);
    EXPECT_EQ(window.num_max_executions, 10U);
}

// The room-level checks run after the node set, in this order.
TEST(LookalikeGraph, RoomChecks) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {legacy_room("v0", {{"advertiserEmails", "[]"}, {"publisherEmails", "[]"}}),
         "User adv@a is set as the main advertiser, however is not listed in the advertiser list []"},
        {room("v1", {}, {{"publisherEmails", R"(["a\"b","c\\d"])"}}),
         R"(User pub@p is set as the main publisher, however is not listed in the publisher list ["a\"b", "c\\d"])"},
        {room("v3", {}, {{"advertiserEmails", R"(["Adv@a"])"}, {"mainAdvertiserEmail", R"("Adv@a")"},
                         {"publisherEmails", R"(["pub@p","adv@a"])"}}),
         "ok"},
        {room("v2", {}, {{"agencyEmails", R"(["obs@o"])"}}), "User obs@o cannot have multiple roles"},
        {legacy_room("v2", {{"mainPublisherEmail", R"("adv@a")"}, {"publisherEmails", R"(["adv@a"])"}}),
         "User adv@a cannot have multiple roles"},
        // The node set first: a bad enclave specification is reported before the participants.
        {room("v0", {}, {{"advertiserEmails", "[]"},
                         {"driverEnclaveSpecification", R"({"id":"d","attestationProtoBase64":"AA==\n","workerProtocol":1})"},
                         {"pythonEnclaveSpecification", R"({"id":"p","attestationProtoBase64":"A","workerProtocol":1})"}}),
         "Failed to decode attestation specification: Invalid byte 10, offset 4."},
        {legacy_room("v1", {{"pythonEnclaveSpecification", R"({"id":"p","attestationProtoBase64":"","workerProtocol":1})"}}),
         "failed to decode Protobuf message: "},
        {R"({"v3":{"features":[],"consumes":{"optional":[],"required":[]},"compute":{"v9":{}}}})",
         "Encountered an unknown compute version that is not known to this version of the compiler"},
    };
    for (const auto& [document, text] : cases) {
        const std::string error = compile_error(document);
        EXPECT_EQ(error.substr(0, text.size()), text) << document;
        if (text == "ok") {
            EXPECT_EQ(error, "ok");
        }
    }
    // A participant listed twice gets two equal elements.
    const auto twice = compile(legacy_room("v0", {{"publisherEmails", R"(["pub@p","pub@p"])"}, {"observerEmails", "[]"}}));
    const Strings all = ids(twice);
    EXPECT_EQ(Strings(all.end() - 4, all.end()),
              (Strings{"permission_advertiser_adv@a", "permission_publisher_pub@p", "permission_publisher_pub@p",
                       "permission_agency_agency@g"}));
}

}  // namespace
