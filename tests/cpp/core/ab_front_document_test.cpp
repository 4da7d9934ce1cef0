// The Audience Builder room document: its records (computation, creation payloads, model
// evaluation, the room configuration file), reading and writing, creation of v0 and v1 rooms,
// and the upgrade.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ab_front_support.hpp"
#include "json/json.hpp"
#include "zrc/ab_media/shared/config.hpp"

namespace {

using namespace ab_front_test;
namespace shared = zrc::ab_media::shared;
using Cases = std::vector<std::pair<std::string, std::string>>;

// A later version's creation payload, under a name of its own.
struct Later {
    static constexpr shared::RecordNames names{"AbMediaComputeVX", "CreateAbMediaVX"};
    static constexpr shared::Creation creation{.validated_tables = true};
};
using Create27 = shared::CreateOf<Later>;

std::string written(const std::string& document) { return ab::AbMediaDav::from_json(document).to_json(); }

std::string document_with_compute(const std::string& compute) {
    return R"({"v0":{"features":["B","A","B"],"consumes":{"optional":[]},"compute":)" + compute + "}}";
}

template <class T>
std::string read_error(const std::string& text) {
    return error_of([&] { zrc::json::from_str<T>(text); });
}

const std::string ENCLAVES = R"("authenticationRootCertificatePem":"PEM",)"
                             R"("driverEnclaveSpecification":{"id":"driver","attestationProtoBase64":"AA==","workerProtocol":3},)"
                             R"("pythonEnclaveSpecification":{"id":"python","attestationProtoBase64":"AA==","workerProtocol":5},)";
const std::string PARTICIPANTS = R"({"id":"room-id","name":"Room","mainPublisherEmail":"pub@p","mainAdvertiserEmail":"adv@a",)"
                                 R"("publisherEmails":["pub@p"],"advertiserEmails":["adv@a"],"observerEmails":["obs@o"],)"
                                 R"("agencyEmails":["agency@g"],)";

// A computation that is no computation of this build reads as unknown: the room answers for its
// features and requirements, is written back with "compute":null, and neither compiles nor upgrades.
TEST(AbMediaDocument, UnknownComputations) {
    const std::string v1 = object(compute_members());
    for (const std::string& compute :
         Strings{"null", R"("v1")", "{}", "[]", R"({"v8":)" + v1 + "}", R"({"V1":)" + v1 + "}",
                 R"({"v1":)" + v1 + R"(,"v0":)" + v1 + "}", R"({"v1":)" + object(with(compute_members(), {{"name", ""}})) + "}",
                 R"({"v1":{"id":"a","id":"b"}})"}) {
        const std::string document = document_with_compute(compute);
        EXPECT_EQ(ab::get_features_serialized(document), (Strings{"B", "A", "B"})) << compute;
        EXPECT_EQ(ab::get_requirements_serialized(document), R"({"optional":[],"required":null})");
        EXPECT_EQ(written(document), R"({"v0":{"features":["B","A","B"],"consumes":{"optional":[],"required":null},"compute":null}})");
        EXPECT_EQ(error_of([&] { ab::compile_serialized(document); }), "Unknown media insights computation definition");
        EXPECT_EQ(error_of([&] { ab::convert_any_to_latest(ab::AbMediaDav::from_json(document)); }),
                  "Cannot convert an unknown compute payload to a next version");
    }
}

TEST(AbMediaDocument, Reading) {
    const std::string compute = R"({"v1":)" + object(compute_members()) + "}";
    const std::string canonical = written(document_with_compute(compute));
    // Members in any order, unknown ones skipped; the array form; whitespace around the document.
    EXPECT_EQ(written(R"( {"v0":{"compute":)" + compute + R"(,"extra":[{}],"consumes":{"optional":[]},"features":["B","A","B"]}} )"),
              canonical);
    EXPECT_EQ(written(R"({"v0":[["B","A","B"],[[],null],)" + compute + "]}"), canonical);

    const Cases refusals = {
        {R"({"V0":{}})", "unknown variant `V0`, expected `v0` at line 1 column 5"},
        {R"({"v1":{"features":[],"consumes":{"optional":[]},"compute":null}})", "unknown variant `v1`, expected `v0` at line 1 column 5"},
        {R"({"v0":{"features":[],"consumes":{"optional":[]},"compute":null},"v0":{}})", "expected value at line 1 column 63"},
        {R"({"v0":[[],[[],null]]})", "invalid length 2, expected struct AbMediaDavInner with 3 elements at line 1 column 20"},
        {R"({"v0":[[],[[],null],null,1]})", "trailing characters at line 1 column 26"},
        {R"({"v0":5})", "invalid type: integer `5`, expected struct AbMediaDavInner at line 1 column 7"},
        {R"({"v0":{"features":[],"consumes":{"optional":[]}}})", "missing field `compute` at line 1 column 48"},
        {R"({"v0":{"consumes":{"optional":[]}}})", "missing field `features` at line 1 column 34"},
        {R"({"v0":{"features":[],"features":[]}})", "duplicate field `features` at line 1 column 31"},
        {R"("v0")", "invalid type: unit variant, expected newtype variant"},
        {R"("v1")", "unknown variant `v1`, expected `v0` at line 1 column 4"},
        {"{}", "expected value at line 1 column 2"},
        {"[]", "expected value at line 1 column 1"},
        // Malformed text inside the computation is the reader's error where it stands, not an
        // unknown computation.
        {R"({"v0":{"features":[],"consumes":{"optional":[]},"compute":{"v1":{"id":}}}})", "expected value at line 1 column 71"},
        {R"({"v0":{"features":[],"consumes":{"optional":[]},"compute":{"v1":}}}})", "expected value at line 1 column 65"},
    };
    for (const auto& [text, error] : refusals) {
        const std::string_view input = text;
        EXPECT_EQ(error_of([&] { ab::get_features_serialized(input); }), error) << text;
    }
}

// The computation record: the media insights record of 17 members under each version's name.
TEST(AbMediaDocument, ComputationRecords) {
    const std::string required_only = PARTICIPANTS + R"("dataPartnerEmails":null,"matchingIdFormat":"EMAIL","hashMatchingIdWith":null,)"
                                      R"("modelEvaluation":null,)" + ENCLAVES +
                                      R"("rateLimitPublishDataWindowSeconds":604800,"rateLimitPublishDataNumPerWindow":10})";
    for (const char* version : {"v0", "v1"}) {
        EXPECT_EQ(written(room(version)), R"({"v0":{"features":[],"consumes":{"optional":[],"required":null},"compute":{")" +
                                              std::string(version) + "\":" + required_only + "}}}");
    }
    const std::string array = R"(["room-id","Room","pub@p","adv@a",["pub@p"],["adv@a"],[],[],null,"EMAIL",null,null,"PEM",)"
                              R"(["driver","AA==",3],["python","AA==",5])";
    EXPECT_TRUE(zrc::json::to_string(zrc::json::from_str<zrc::ab_media::v1::AbMediaComputeV1>(array + ",0]"))
                    .ends_with(R"("rateLimitPublishDataWindowSeconds":0,"rateLimitPublishDataNumPerWindow":10})"));
    const Cases refusals = {
        {R"(["room-id","Room","pub@p","adv@a",[],[],[],[],null,"EMAIL",null,null,"PEM",["driver","AA==",3]])",
         "invalid length 14, expected struct AbMediaComputeV0 with 17 elements at line 1 column 95"},
        {"null", "invalid type: null, expected struct AbMediaComputeV0 at line 1 column 4"},
        {"{}", "missing field `id` at line 1 column 2"},
    };
    for (const auto& [text, error] : refusals) EXPECT_EQ(read_error<zrc::ab_media::v0::AbMediaComputeV0>(text), error) << text;
    EXPECT_EQ(read_error<zrc::ab_media::v1::AbMediaComputeV1>("null"),
              "invalid type: null, expected struct AbMediaComputeV1 at line 1 column 4");
}

TEST(AbMediaDocument, CreationRecords) {
    using Create0 = zrc::ab_media::v0::CreateAbMediaV0;
    using Create1 = zrc::ab_media::v1::CreateAbMediaV1;
    // Every optional member unset, absent or null alike; v0 and v1 read the same contents.
    const Members nulls = {{"dataPartnerEmails", "null"}, {"modelEvaluation", "null"},
                           {"enableRateLimitingOnPublishDataset", "null"}, {"rateLimitPublishDataWindowSeconds", "null"},
                           {"rateLimitPublishDataNumPerWindow", "null"}, {"enableAdvertiserAudienceDownload", "null"},
                           {"hashMatchingIdWith", "null"}};
    const auto plain = zrc::json::from_str<Create1>(object(create_members()));
    EXPECT_EQ(zrc::json::from_str<Create1>(object(with(create_members(), nulls))), plain);
    EXPECT_EQ(static_cast<const shared::CreateFields&>(zrc::json::from_str<Create0>(object(create_members()))),
              static_cast<const shared::CreateFields&>(plain));
    EXPECT_FALSE(plain.enableRateLimitingOnPublishDataset.has_value());
    EXPECT_EQ(zrc::json::from_str<Create1>(object(with(create_members(), {{"rateLimitPublishDataWindowSeconds", "4294967295"}})))
                  .rateLimitPublishDataWindowSeconds,
              4294967295u);

    // The array form: a missing "modelEvaluation" (position 16) is no error, the next one is.
    const std::string head = R"(["id","n","p","a",[],[],[],[],null,false,false,false,false,false,false,false)";
    const std::string tail = R"(,null,null,null,null,null,"PEM",["d","AA==",1],["p","AA==",2],"STRING")";
    EXPECT_EQ(error_of([&] { zrc::json::from_str<Create1>(head + tail + ",null]"); }), "ok");
    const Cases refusals = {
        {R"(["id","n","p","a",[],[],[],[],null,false,false,false,false,false,false])",
         "invalid length 15, expected struct CreateAbMediaV1 with 26 elements at line 1 column 71"},
        {head + "]", "invalid length 17, expected struct CreateAbMediaV1 with 26 elements at line 1 column 77"},
        {head + tail + "]", "invalid length 25, expected struct CreateAbMediaV1 with 26 elements at line 1 column 147"},
        {head + tail + ",null,1]", "trailing characters at line 1 column 153"},
        {"5", "invalid type: integer `5`, expected struct CreateAbMediaV1 at line 1 column 1"},
        {object(with(create_members(), {{"enableDebugMode", ""}})), "missing field `enableDebugMode`"},
        {object(with(create_members(), {{"enableDebugMode", "null"}})), "invalid type: null, expected a boolean"},
        {object(with(create_members(), {{"id", ""}, {"agencyEmails", ""}})), "missing field `id`"},
        {object(with(create_members(), {{"rateLimitPublishDataWindowSeconds", "4294967296"}})),
         "invalid value: integer `4294967296`, expected u32"},
        {object(with(create_members(), {{"rateLimitPublishDataNumPerWindow", "-1"}})), "invalid value: integer `-1`, expected u32"},
        {object(with(create_members(), {{"modelEvaluation", R"({"preScopeMerge":[]})"}})), "missing field `postScopeMerge`"},
        {object(with(create_members(), {{"modelEvaluation", R"({"preScopeMerge":["roc_curve"],"postScopeMerge":[]})"}})),
         "unknown variant `roc_curve`, expected one of `ROC_CURVE`, `DISTANCE_TO_EMBEDDING`, `JACCARD`"},
    };
    for (const auto& [text, error] : refusals) {
        const std::string got = read_error<Create1>(text);
        EXPECT_EQ(got.substr(0, error.size()), error) << text << "\n" << got;
    }
    const std::string twice = R"({"enableHideAbsoluteValuesFromInsights":true,"enableHideAbsoluteValuesFromInsights":true})";
    EXPECT_EQ(read_error<Create0>(twice), "duplicate field `enableHideAbsoluteValuesFromInsights` at line 1 column 83");
    EXPECT_EQ(read_error<Create0>("5"), "invalid type: integer `5`, expected struct CreateAbMediaV0 at line 1 column 1");

    // The 27-member form of later versions: "enableDropInvalidRows" after the switches, true when
    // left out; in the array form neither it nor "modelEvaluation" is needed to go on.
    EXPECT_TRUE(zrc::json::from_str<Create27>(object(create_members())).enableDropInvalidRows);
    EXPECT_FALSE(zrc::json::from_str<Create27>(object(with(create_members(), {{"enableDropInvalidRows", "false"}})))
                     .enableDropInvalidRows);
    EXPECT_EQ(read_error<Create27>(head + "]"), "invalid length 18, expected struct CreateAbMediaVX with 27 elements at line 1 column 77");
    EXPECT_EQ(read_error<Create27>(head + ",false,null]"),
              "invalid length 18, expected struct CreateAbMediaVX with 27 elements at line 1 column 88");
    const auto later = zrc::json::from_str<Create27>(head + ",false" + tail + ",null]");
    EXPECT_FALSE(later.enableDropInvalidRows);
    EXPECT_EQ(later.authenticationRootCertificatePem, "PEM");
    // The 26-member form shares the record but not that member: v1 skips it as unknown and
    // writes no such member.
    const auto v1 = zrc::json::from_str<Create1>(object(with(create_members(), {{"enableDropInvalidRows", "false"}})));
    EXPECT_EQ(v1, plain);
    EXPECT_EQ(zrc::json::to_string(v1).find("enableDropInvalidRows"), std::string::npos);
    EXPECT_NE(zrc::json::to_string(later).find(R"("enableRuleBasedAudiences":false,"enableDropInvalidRows":false,)"),
              std::string::npos);
}

std::string dataset(const char* name) { return std::string(R"({"name":")") + name + R"(","details":{"type":"DATASET"}})"; }
std::string has(const std::string& flag) { return R"({"has":)" + flag + "}"; }
std::string property(const char* name, const char* value) {
    return std::string(R"({"name":")") + name + R"(","details":{"type":"PROPERTY","value":")" + value + R"("}})";
}

std::string created(const std::string& version, const Members& overrides = {}) {
    return ab::create_serialized("{\"" + version + "\":" + object(with(create_members(), overrides)) + "}");
}

TEST(AbMediaCreation, Features) {
    const Members all_on = {
        {"enableDebugMode", "true"}, {"enableInsights", "true"}, {"enableLookalikeAudiences", "true"},
        {"enableRemarketing", "true"}, {"enableDataPartner", "true"}, {"enableHideAbsoluteValuesFromInsights", "true"},
        {"enableRuleBasedAudiences", "true"}, {"modelEvaluation", R"({"preScopeMerge":[],"postScopeMerge":[]})"},
        {"enableRateLimitingOnPublishDataset", "true"}, {"enableAdvertiserAudienceDownload", "true"}};
    const std::vector<std::pair<Members, Strings>> cases = {
        {{}, {"ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET", "ENABLE_TIMER_REPORT", "ENABLE_EXCLUDE_SEED_AUDIENCE"}},
        {{{"enableRateLimitingOnPublishDataset", "false"}}, {"ENABLE_TIMER_REPORT", "ENABLE_EXCLUDE_SEED_AUDIENCE"}},
        {{{"enableRateLimitingOnPublishDataset", "null"}, {"enableAdvertiserAudienceDownload", "false"}},
         {"ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET", "ENABLE_TIMER_REPORT", "ENABLE_EXCLUDE_SEED_AUDIENCE"}},
        {{{"enableAdvertiserAudienceDownload", "true"}, {"enableRuleBasedAudiences", "true"}},
         {"ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET", "ENABLE_TIMER_REPORT", "ENABLE_EXCLUDE_SEED_AUDIENCE",
          "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD", "ENABLE_RULE_BASED_AUDIENCES"}},
        {{{"modelEvaluation", R"({"preScopeMerge":[],"postScopeMerge":[]})"}},
         {"ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET", "ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_TIMER_REPORT",
          "ENABLE_EXCLUDE_SEED_AUDIENCE"}},
        {all_on,
         {"ENABLE_LOOKALIKE_AUDIENCES", "ENABLE_INSIGHTS", "ENABLE_REMARKETING", "ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET",
          "ENABLE_HIDE_ABSOLUTE_AUDIENCE_SIZES", "ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_DEBUG_MODE",
          "ENABLE_DATA_PARTNER", "ENABLE_TIMER_REPORT", "ENABLE_EXCLUDE_SEED_AUDIENCE",
          "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD", "ENABLE_RULE_BASED_AUDIENCES"}},
    };
    for (const char* version : {"v0", "v1"}) {
        for (const auto& [overrides, features] : cases) {
            EXPECT_EQ(ab::get_features_serialized(created(version, overrides)), features) << object(overrides);
        }
    }
}

TEST(AbMediaCreation, Requirements) {
    const std::string optional = R"({"optional":[)" + dataset("DEMOGRAPHICS_DATA") + "," + dataset("EMBEDDINGS_DATA") + "," +
                                 dataset("SEGMENTS_DATA") +
                                 R"(,{"name":"MULTIPLE_MATCHING_ID","details":{"type":"SUPPORTED"}}],"required":{"and":[)" +
                                 has(dataset("MATCHING_DATA")) + ",";
    EXPECT_EQ(ab::get_requirements_serialized(created("v1")),
              optional + has(property("MATCHING_DATA_USER_ID_FORMAT", "STRING")) + "," +
                  has(property("MATCHING_DATA_USER_ID_HASHING_ALGORITHM", "UNHASHED")) + "]}}");
    // Insights and lookalike audiences each add their term: segments twice.
    EXPECT_EQ(ab::get_requirements_serialized(created("v0", {{"enableInsights", "true"},
                                                             {"enableLookalikeAudiences", "true"},
                                                             {"matchingIdFormat", R"("HASH_SHA256_HEX")"},
                                                             {"hashMatchingIdWith", R"("SHA256_HEX")"}})),
              optional + has(dataset("SEGMENTS_DATA")) + R"(,{"or":[)" + has(dataset("SEGMENTS_DATA")) + "," +
                  has(dataset("EMBEDDINGS_DATA")) + "]}," + has(property("MATCHING_DATA_USER_ID_FORMAT", "HASH_SHA256_HEX")) +
                  "," + has(property("MATCHING_DATA_USER_ID_HASHING_ALGORITHM", "SHA256_HEX")) + "]}}");
}

TEST(AbMediaCreation, Computation) {
    // The carried members move over, the rate limits take their defaults only when unset, and the
    // switches stay out.
    const std::string room_text = created("v1", {{"rateLimitPublishDataNumPerWindow", "0"},
                                                 {"enableRateLimitingOnPublishDataset", "false"},
                                                 {"dataPartnerEmails", R"(["dp@d"])"},
                                                 {"modelEvaluation", R"({"preScopeMerge":[{"JACCARD":null}],"postScopeMerge":[]})"}});
    const std::string compute = room_text.substr(room_text.find(R"("compute":)"));
    EXPECT_EQ(compute, R"("compute":{"v1":)" + PARTICIPANTS +
                           R"("dataPartnerEmails":["dp@d"],"matchingIdFormat":"STRING","hashMatchingIdWith":null,)"
                           R"("modelEvaluation":{"preScopeMerge":["JACCARD"],"postScopeMerge":[]},)" +
                           ENCLAVES + R"("rateLimitPublishDataWindowSeconds":604800,"rateLimitPublishDataNumPerWindow":0}}}})");
    EXPECT_NE(created("v0").find(R"("compute":{"v0":)"), std::string::npos);

    const Cases refusals = {
        {R"({"v8":{}})", "unknown variant `v8`, expected one of `v0`, `v1`, `v2`, `v3`, `v4`, `v5`, `v6`, `v7` at line 1 column 5"},
        {R"({"v1":{"id":5}})", "invalid type: integer `5`, expected a string at line 1 column 13"},
        {R"("v1")", "invalid type: unit variant, expected newtype variant"},
    };
    for (const auto& [text, error] : refusals) {
        const std::string_view input = text;
        EXPECT_EQ(error_of([&] { ab::create_serialized(input); }), error) << text;
    }
}

// The upgrade moves the 17 members, unchanged, into the newest version's record; features and
// requirements stay as they are, the newest version's own features are not added.
TEST(AbMediaUpgrade, ToLatest) {
    const std::string latest(zrc::versioned::Newest<zrc::ab_media::Versions>::key);
    const Members members = {{"hashMatchingIdWith", R"("SHA256_HEX")"}, {"rateLimitPublishDataWindowSeconds", "7"},
                             {"modelEvaluation", R"({"preScopeMerge":["ROC_CURVE"],"postScopeMerge":["JACCARD","JACCARD"]})"}};
    const std::string required = R"({"and":[{"has":{"name":"X","details":{"type":"SUPPORTED"}}}]})";
    const auto with_requirements = [&](std::string document) {
        return document.replace(document.find("null"), 4, required);
    };
    for (const char* version : {"v0", "v1"}) {
        const auto upgraded = ab::convert_any_to_latest(ab::AbMediaDav::from_json(with_requirements(room(version, {"B", "A"}, members))));
        EXPECT_EQ(upgraded.to_json(), written(with_requirements(room(latest, {"B", "A"}, members)))) << version;
    }
}

TEST(AbMediaConfig, File) {
    using zrc::ab_media::shared::AbMediaConfigV0;
    EXPECT_EQ(AbMediaConfigV0::of_room(std::nullopt, Strings{}).to_json(),
              R"({"modelEvaluation":null,"enableDebugMode":false,"enableRemarketing":false,"enableInsights":false,)"
              R"("enableLookalikeAudiences":false,"enableHideAbsoluteAudienceSizes":false,"enableRuleBasedAudiences":false})");
    // Whole names only, repeats allowed, other features ignored.
    const Strings features = {"ENABLE_INSIGHTS", "ENABLE_INSIGHTS", "ENABLE_DEBUG_MODE ", "enable_remarketing",
                              "ENABLE_DATA_PARTNER", "ENABLE_RULE_BASED_AUDIENCES", "ENABLE_HIDE_ABSOLUTE_AUDIENCE_SIZES",
                              "ENABLE_LOOKALIKE_AUDIENCES"};
    const auto evaluation = zrc::json::from_str<zrc::media::ModelEvaluationConfig>(
        R"([["JACCARD",{"ROC_CURVE":null},"JACCARD"],[]])");
    EXPECT_EQ(AbMediaConfigV0::of_room(evaluation, features).to_json(),
              R"({"modelEvaluation":{"preScopeMerge":["JACCARD","ROC_CURVE","JACCARD"],"postScopeMerge":[]},)"
              R"("enableDebugMode":false,"enableRemarketing":false,"enableInsights":true,"enableLookalikeAudiences":true,)"
              R"("enableHideAbsoluteAudienceSizes":true,"enableRuleBasedAudiences":true})");
}

}  // namespace
