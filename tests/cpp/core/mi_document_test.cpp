// The media insights room document, its computation records and creation payloads, and the
// upgrade of a room's computation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json.hpp"
#include "mi_support.hpp"

namespace {

using namespace mi_test;
using Strings = std::vector<std::string>;


std::string written(const std::string& document) { return mi::MediaInsightsDav::from_json(document).to_json(); }

std::string document_with_compute(const std::string& compute) {
    return R"({"v0":{"features":["B","A","B"],"consumes":{"optional":[]},"compute":)" + compute + "}}";
}

// A computation that is no computation of this build reads as unknown: the room answers for its
// features and requirements, is written back with "compute":null, and does not compile.
TEST(MediaInsightsDocument, UnknownComputations) {
    const std::string v1 = object(compute_members("v1"));
    for (const std::string& compute : Strings{"null", R"({"v6":{}})", R"("v1")", R"({"v1":)" + v1 + R"(,"v2":)" + v1 + "}", "{}", "[]", "5",
          R"({"v1":)" + object(with(compute_members("v1"), {{"mainPublisherEmail", ""}})) + "}",
          R"({"v1":{"id":"a","id":"b"}})", R"({"v3":{}})"}) {
        const std::string document = document_with_compute(compute);
        EXPECT_EQ(mi::get_features_serialized(document), (Strings{"B", "A", "B"})) << compute;
        EXPECT_EQ(mi::get_requirements_serialized(document), R"({"optional":[],"required":null})");
        EXPECT_EQ(written(document), R"({"v0":{"features":["B","A","B"],"consumes":{"optional":[],"required":null},"compute":null}})");
        EXPECT_EQ(error_of([&] { mi::compile_serialized(document); }), "Unknown media insights computation definition");
    }
}

TEST(MediaInsightsDocument, Reading) {
    const std::string compute = R"({"v1":)" + object(compute_members("v1")) + "}";
    const std::string canonical = written(document_with_compute(compute));
    // Members in any order, unknown ones skipped; the array form; whitespace around the document.
    EXPECT_EQ(written(R"( {"v0":{"compute":)" + compute + R"(,"x":[{}],"consumes":{"optional":[]},"features":["B","A","B"]}} )"),
              canonical);
    EXPECT_EQ(written(R"({"v0":[["B","A","B"],[[],null],)" + compute + "]}"), canonical);
    EXPECT_EQ(mi::get_features_serialized(R"({"v0":{"features":[],"consumes":[[],null],"compute":null}})"), Strings{});

    const std::vector<std::pair<std::string, std::string>> refusals = {
        {R"({"v1":{"features":[],"consumes":{"optional":[]},"compute":null}})", "unknown variant `v1`, expected `v0` at line 1 column 5"},
        {R"({"v0":{"features":[],"consumes":{"optional":[]},"compute":null},"v0":{}})", "expected value at line 1 column 63"},
        {R"({"v0":[[],[[],null]]})", "invalid length 2, expected struct MediaInsightsDavInner with 3 elements at line 1 column 20"},
        {R"({"v0":5})", "invalid type: integer `5`, expected struct MediaInsightsDavInner at line 1 column 7"},
        {R"({"v0":{"features":[],"consumes":{"optional":[]}}})", "missing field `compute` at line 1 column 48"},
        {R"({"v0":{"compute":null}})", "missing field `features` at line 1 column 22"},
        {R"("v0")", "invalid type: unit variant, expected newtype variant"},
        {R"({"v0":{"features":[],"consumes":{"optional":[]},"compute":null}} x)", "trailing characters at line 1 column 66"},
        // A syntax error inside the computation is the reader's, not an unknown computation.
        {R"({"v0":{"features":[],"consumes":{"optional":[]},"compute":{"v1":{"id":}}}})", "expected value at line 1 column 71"},
    };
    for (const auto& refusal : refusals) {
        const auto& text = refusal.first;
        EXPECT_EQ(error_of([&] { mi::get_features_serialized(text); }), refusal.second) << text;
    }
}

std::string written_compute(const std::string& version, const std::string& record) {
    const std::string out = written(document_with_compute("{\"" + version + "\":" + record + "}"));
    const auto at = out.find(R"("compute":)");
    return out.substr(at + 10, out.size() - at - 12);
}

TEST(MediaInsightsDocument, ComputationRecords) {
    const std::string tail = R"("authenticationRootCertificatePem":"PEM",)"
                             R"("driverEnclaveSpecification":{"id":"driver","attestationProtoBase64":"AA==","workerProtocol":3},)"
                             R"("pythonEnclaveSpecification":{"id":"python","attestationProtoBase64":"AA==","workerProtocol":5},)";
    const std::string head = R"({"id":"room-id","name":"Room","mainPublisherEmail":"pub@p","mainAdvertiserEmail":"adv@a",)"
                             R"("publisherEmails":["pub@p"],"advertiserEmails":["adv@a"],"observerEmails":["obs@o"],"agencyEmails":["agency@g"],)";
    // Defaults, nulls, and members of other versions dropped.
    EXPECT_EQ(written_compute("v1", object(with(compute_members("v1"), {{"dataPartnerEmails", R"(["dp@d"])"}}))),
              R"({"v1":)" + head + R"("matchingIdFormat":"EMAIL","hashMatchingIdWith":null,"modelEvaluation":null,)" + tail +
                  R"("rateLimitPublishDataWindowSeconds":604800,"rateLimitPublishDataNumPerWindow":10}})");
    EXPECT_EQ(written_compute("v2", object(with(compute_members("v2"), {{"dataPartnerEmails", ""},
                                                                        {"hashMatchingIdWith", R"("SHA256_HEX")"},
                                                                        {"rateLimitPublishDataWindowSeconds", "0"},
                                                                        {"rateLimitPublishDataNumPerWindow", "4294967295"}}))),
              R"({"v2":)" + head + R"("dataPartnerEmails":null,"matchingIdFormat":"EMAIL","hashMatchingIdWith":"SHA256_HEX","modelEvaluation":null,)" +
                  tail + R"("rateLimitPublishDataWindowSeconds":0,"rateLimitPublishDataNumPerWindow":4294967295}})");
    EXPECT_EQ(written_compute("v0", object(with(compute_members("v0"), {{"modelEvaluation", R"([["JACCARD","JACCARD"],[]])"}}))),
              R"({"v0":)" + head + R"("matchingIdFormat":"EMAIL","hashMatchingIdWith":null,)"
                  R"("modelEvaluation":{"preScopeMerge":["JACCARD","JACCARD"],"postScopeMerge":[]},)" + tail +
                  R"("rateLimitPublishDataWindowSeconds":604800,"rateLimitPublishDataNumPerWindow":10}})");
    EXPECT_NE(written_compute("v0", object(with(compute_members("v0"),
                                                {{"modelEvaluation", R"({"postScopeMerge":[],"preScopeMerge":[{"ROC_CURVE":null}],"x":1})"}}))),
              "null");

    // The array form, with or without the rate limits at its end.
    const std::string array_v0 = R"(["room-id","Room","pub@p","adv@a",["pub@p"],["adv@a"],[],[],"EMAIL",null,null,"PEM",)"
                                 R"(["driver","AA==",3],["python","AA==",5])";
    EXPECT_NE(written_compute("v0", array_v0 + "]"), "null");
    EXPECT_NE(written_compute("v1", array_v0 + ",1,2]"), "null");
    EXPECT_EQ(written_compute("v1", array_v0 + ",1,2,3]"), "null");
    EXPECT_EQ(written_compute("v0", R"(["room-id","Room","pub@p","adv@a",["pub@p"],["adv@a"],[],[],"EMAIL",null,null,"PEM",)"
                                    R"(["driver","AA==",3]])"),
              "null");
    EXPECT_NE(written_compute("v2", R"(["room-id","Room","pub@p","adv@a",["pub@p"],["adv@a"],[],[],null,"EMAIL",null,null,)"
                                    R"("PEM",["driver","AA==",3],["python","AA==",5]])"),
              "null");

    // Values a record refuses make the computation unknown.
    for (const auto& [member, value] : std::vector<std::pair<std::string, std::string>>{
             {"rateLimitPublishDataWindowSeconds", "null"}, {"rateLimitPublishDataWindowSeconds", "-1"},
             {"rateLimitPublishDataWindowSeconds", "4294967296"}, {"rateLimitPublishDataNumPerWindow", "10.5"},
             {"hashMatchingIdWith", R"("sha256_hex")"}, {"matchingIdFormat", "null"},
             {"modelEvaluation", R"({"preScopeMerge":[]})"}, {"modelEvaluation", R"({"preScopeMerge":["roc_curve"],"postScopeMerge":[]})"},
             {"modelEvaluation", R"([["JACCARD"]])"}, {"driverEnclaveSpecification", R"(["driver","AA=="])"},
             {"observerEmails", "null"}}) {
        EXPECT_EQ(written_compute("v1", object(with(compute_members("v1"), {{member, value}}))), "null") << member << value;
    }
}

std::string created(const std::string& version, const Members& overrides = {}) {
    return mi::create_serialized("{\"" + version + "\":" + object(with(create_members(version), overrides)) + "}");
}

std::string create_error(const std::string& payload) {
    return error_of([&] { mi::create_serialized(payload); });
}

Strings created_features(const std::string& version, const Members& overrides = {}) {
    return mi::get_features_serialized(created(version, overrides));
}

TEST(MediaInsightsCreate, Features) {
    const Strings v1_base = {"ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET", "ENABLE_TIMER_REPORT", "NOISY_OUTPUTS",
                             "ENABLE_EXCLUDE_SEED_AUDIENCE"};
    EXPECT_EQ(created_features("v0"), (Strings{"ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET", "ENABLE_TIMER_REPORT", "NOISY_OUTPUTS"}));
    EXPECT_EQ(created_features("v1"), v1_base);
    EXPECT_EQ(created_features("v2", {{"enableAdvertiserAudienceDownload", "null"}, {"enableRateLimitingOnPublishDataset", "null"}}),
              v1_base);
    EXPECT_EQ(created_features("v1", {{"enableRateLimitingOnPublishDataset", "false"}}), Strings(v1_base.begin() + 1, v1_base.end()));
    // Model evaluation is a feature of its own, also without lookalike models.
    EXPECT_EQ(created_features("v0", {{"modelEvaluation", R"({"preScopeMerge":[],"postScopeMerge":[]})"},
                                      {"enableRateLimitingOnPublishDataset", "false"}}),
              (Strings{"ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_TIMER_REPORT", "NOISY_OUTPUTS"}));
    const Members everything = {{"enableDebugMode", "true"}, {"enableInsights", "true"}, {"enableLookalike", "true"},
                                {"enableRetargeting", "true"}, {"hideAbsoluteValuesFromInsights", "true"},
                                {"enableDataPartner", "true"}, {"enableRateLimitingOnPublishDataset", "true"},
                                {"enableAdvertiserAudienceDownload", "true"},
                                {"modelEvaluation", R"({"preScopeMerge":[],"postScopeMerge":[]})"}};
    EXPECT_EQ(created_features("v2", everything),
              (Strings{"ENABLE_LOOKALIKE", "ENABLE_INSIGHTS", "ENABLE_RETARGETING", "HIDE_ABSOLUTE_VALUES_FROM_INSIGHTS",
                       "ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET", "ENABLE_MODEL_PERFORMANCE_EVALUATION",
                       "ENABLE_DEBUG_MODE", "ENABLE_DATA_PARTNER", "ENABLE_TIMER_REPORT", "NOISY_OUTPUTS",
                       "ENABLE_EXCLUDE_SEED_AUDIENCE", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD"}));
    // From v3 on: excluded audiences, and the names of the later packages' behaviour.
    const Strings v3_base = {"ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET", "ENABLE_TIMER_REPORT", "NOISY_OUTPUTS",
                             "ENABLE_EXCLUDE_SEED_AUDIENCE", "ENABLE_EXTENDED_LAL_QUALITY_STATS"};
    EXPECT_EQ(created_features("v3"), v3_base);
    EXPECT_EQ(created_features("v4", {{"enableAdvertiserAudienceDownload", "true"}, {"enableExclusionTargeting", "true"}}),
              (Strings{"ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET", "ENABLE_TIMER_REPORT", "NOISY_OUTPUTS",
                       "ENABLE_EXCLUDE_SEED_AUDIENCE", "ENABLE_BATCHED_XGB_TRAINING",
                       "ENABLE_UPDATED_INSIGHTS_PRIVACY_POLICY", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD",
                       "ENABLE_EXCLUSION_TARGETING", "ENABLE_EXTENDED_LAL_QUALITY_STATS"}));
    Members v5_everything = everything;
    v5_everything["enableExclusionTargeting"] = "true";
    EXPECT_EQ(created_features("v5", v5_everything),
              (Strings{"ENABLE_LOOKALIKE", "ENABLE_INSIGHTS", "ENABLE_RETARGETING", "HIDE_ABSOLUTE_VALUES_FROM_INSIGHTS",
                       "ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET", "ENABLE_MODEL_PERFORMANCE_EVALUATION",
                       "ENABLE_DEBUG_MODE", "ENABLE_DATA_PARTNER", "ENABLE_TIMER_REPORT", "NOISY_OUTPUTS",
                       "ENABLE_EXCLUDE_SEED_AUDIENCE", "ENABLE_BATCHED_XGB_TRAINING",
                       "ENABLE_UPDATED_INSIGHTS_PRIVACY_POLICY", "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD",
                       "ENABLE_EXCLUSION_TARGETING", "ENABLE_EXTENDED_LAL_QUALITY_STATS",
                       "FIXED_SEED_AUDIENCE_SIZE_FILTER_BUG"}));
    // v0 has neither hidden absolute values nor the seed audience exclusion.
    EXPECT_EQ(created_features("v0", everything),
              (Strings{"ENABLE_LOOKALIKE", "ENABLE_INSIGHTS", "ENABLE_RETARGETING", "ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET",
                       "ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_DEBUG_MODE", "ENABLE_TIMER_REPORT", "NOISY_OUTPUTS"}));
}

TEST(MediaInsightsCreate, Requirements) {
    const std::string optional =
        R"({"optional":[{"name":"DEMOGRAPHICS_DATA","details":{"type":"DATASET"}},{"name":"EMBEDDINGS_DATA","details":{"type":"DATASET"}},)"
        R"({"name":"SEGMENTS_DATA","details":{"type":"DATASET"}},{"name":"MULTIPLE_MATCHING_ID","details":{"type":"SUPPORTED"}}],)";
    const std::string matching = R"({"has":{"name":"MATCHING_DATA","details":{"type":"DATASET"}}})";
    const std::string segments = R"({"has":{"name":"SEGMENTS_DATA","details":{"type":"DATASET"}}})";
    const std::string embeddings = R"({"has":{"name":"EMBEDDINGS_DATA","details":{"type":"DATASET"}}})";
    auto property = [](const char* name, const char* value) {
        return std::string(R"({"has":{"name":")") + name + R"(","details":{"type":"PROPERTY","value":")" + value + R"("}}})";
    };
    EXPECT_EQ(mi::get_requirements_serialized(created("v1")),
              optional + R"("required":{"and":[)" + matching + "," + property("MATCHING_DATA_USER_ID_FORMAT", "STRING") +
                  "," + property("MATCHING_DATA_USER_ID_HASHING_ALGORITHM", "UNHASHED") + "]}}");
    EXPECT_EQ(mi::get_requirements_serialized(created("v0", {{"enableInsights", "true"}, {"enableLookalike", "true"},
                                                             {"matchingIdFormat", R"("HASH_SHA256_HEX")"},
                                                             {"hashMatchingIdWith", R"("SHA256_HEX")"}})),
              optional + R"("required":{"and":[)" + matching + "," + segments + R"(,{"or":[)" + segments + "," +
                  embeddings + "]}," + property("MATCHING_DATA_USER_ID_FORMAT", "HASH_SHA256_HEX") + "," +
                  property("MATCHING_DATA_USER_ID_HASHING_ALGORITHM", "SHA256_HEX") + "]}}");
}

TEST(MediaInsightsCreate, Computation) {
    // Rate limits default in the record whether or not the room limits publications; the switches
    // are not kept; data partners pass as they are, also without the role.
    const std::string room_v2 = created("v2", {{"enableDataPartner", "true"}, {"rateLimitPublishDataNumPerWindow", "0"},
                                               {"enableRateLimitingOnPublishDataset", "false"}});
    EXPECT_NE(room_v2.find(R"("compute":{"v2":{"id":"room-id",)"), std::string::npos);
    EXPECT_NE(room_v2.find(R"("dataPartnerEmails":null,)"), std::string::npos);
    EXPECT_NE(room_v2.find(R"("rateLimitPublishDataWindowSeconds":604800,"rateLimitPublishDataNumPerWindow":0}})"), std::string::npos);
    EXPECT_EQ(room_v2.find("enableDataPartner"), std::string::npos);
    EXPECT_NE(created("v2", {{"dataPartnerEmails", R"(["x","y"])"}}).find(R"("dataPartnerEmails":["x","y"])"), std::string::npos);
    // Creating does not compile: a main publisher missing from the list is refused only then.
    const std::string unlisted = created("v1", {{"publisherEmails", "[]"}});
    EXPECT_EQ(error_of([&] { mi::compile_serialized(unlisted); }),
              "User pub@p is set as the main publisher, however is not listed in the publisher list []");
}

TEST(MediaInsightsCreate, Refusals) {
    const auto payload = [](const std::string& version, const Members& overrides) {
        return "{\"" + version + "\":" + object(with(create_members(version), overrides)) + "}";
    };
    EXPECT_EQ(created("v0", {{"hideAbsoluteValuesFromInsights", "[1,{}]"}, {"dataPartnerEmails", "5"}}).substr(0, 7), R"({"v0":{)");
    EXPECT_EQ(created("v1", {{"enableDataPartner", "true"}}).substr(0, 7), R"({"v0":{)");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {payload("v1", {{"hideAbsoluteValuesFromInsights", ""}}), "missing field `hideAbsoluteValuesFromInsights`"},
        {payload("v2", {{"enableDataPartner", ""}}), "missing field `enableDataPartner`"},
        {payload("v0", {{"id", ""}, {"name", ""}}), "missing field `id`"},
        {payload("v1", {{"enableDebugMode", "null"}}), "invalid type: null, expected a boolean"},
        {payload("v1", {{"rateLimitPublishDataWindowSeconds", "4294967296"}}), "invalid value: integer `4294967296`, expected u32"},
        {payload("v1", {{"rateLimitPublishDataWindowSeconds", "-1"}}), "invalid value: integer `-1`, expected u32"},
        {payload("v1", {{"hashMatchingIdWith", R"("MD5")"}}), "unknown variant `MD5`, expected `SHA256_HEX`"},
        {payload("v1", {{"modelEvaluation", R"({"preScopeMerge":[]})"}}), "missing field `postScopeMerge`"},
        {payload("v1", {{"modelEvaluation", "[[]]"}}), "invalid length 1, expected struct ModelEvaluationConfig with 2 elements"},
        {payload("v1", {{"modelEvaluation", "5"}}), "invalid type: integer `5`, expected struct ModelEvaluationConfig"},
        {payload("v1", {{"modelEvaluation", R"({"preScopeMerge":["Jaccard"],"postScopeMerge":[]})"}}),
         "unknown variant `Jaccard`, expected one of `ROC_CURVE`, `DISTANCE_TO_EMBEDDING`, `JACCARD`"},
        {payload("v2", {{"x", "[1,}"}}), "expected value"},
        {R"({"v2":"x"})", "invalid type: string \"x\", expected struct CreateMediaInsightsV2"},
        {R"({"v1":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21]})", "invalid type: integer `1`, expected a string"},
        {R"({"v1":[]})", "invalid length 0, expected struct CreateMediaInsightsV1 with 22 elements"},
        {R"({"v6":{}})", "unknown variant `v6`, expected one of `v0`, `v1`, `v2`, `v3`, `v4`, `v5`"},
        {R"("v1")", "invalid type: unit variant, expected newtype variant"},
        {R"({"v3":{}})", "missing field `id` at line 1 column 8"},
        {payload("v3", {{"enableExclusionTargeting", ""}}), "missing field `enableExclusionTargeting`"},
        {payload("v5", {{"enableDataPartner", ""}}), "missing field `enableDataPartner`"},
        {R"({"v5":"x"})", "invalid type: string \"x\", expected struct CreateMediaInsightsV5"},
        {R"({"v4":[]})", "invalid length 0, expected struct CreateMediaInsightsV4 with 26 elements"},
    };
    for (const auto& [text, error] : cases) {
        const std::string got = create_error(text);
        EXPECT_EQ(got.substr(0, error.size()), error) << text << "\n" << got;
    }
    // An array of the 22 members, optional ones null.
    const std::string array_v1 = R"({"v1":["id","n","p","a",[],[],[],[],false,false,false,false,false,null,null,null,null,)"
                                 R"("PEM",["d","AA==",1],["p","AA==",2],"EMAIL",null]})";
    EXPECT_EQ(create_error(array_v1), "ok");
    EXPECT_EQ(create_error(R"({"v1":["id","n","p","a",[],[],[],[],false,false,false,false,false,null,null,null,null,)"
                           R"("PEM",["d","AA==",1],["p","AA==",2],"EMAIL"]})"),
              "invalid length 21, expected struct CreateMediaInsightsV1 with 22 elements at line 1 column 130");
}

TEST(MediaInsightsUpgrade, ToTheNewestVersion) {
    using mi::convert_any_to_latest;
    const auto inner = [](const std::string& version, const Members& overrides = {}) {
        auto document = mi::MediaInsightsDav::from_json(R"({"v0":{"features":["X","X"],"consumes":{"optional":[]},"compute":{")" +
                                                        version + "\":" + object(with(compute_members(version), overrides)) + "}}}");
        return std::move(document.inner());
    };
    const std::string newest(zrc::versioned::Newest<zrc::media_insights::Versions>::key);
    for (const std::string& version : Strings{"v0", "v1", "v2", "v3", "v4", "v5"}) {
        const auto upgraded = convert_any_to_latest(inner(version, {{"rateLimitPublishDataNumPerWindow", "3"}}));
        EXPECT_EQ(upgraded.features, (Strings{"X", "X"}));
        EXPECT_FALSE(upgraded.consumes.required);
        const std::string text = mi::MediaInsightsDav(upgraded).to_json();
        EXPECT_NE(text.find(R"("compute":{")" + newest + R"(":{"id":"room-id")"), std::string::npos) << text;
        EXPECT_NE(text.find(R"("rateLimitPublishDataWindowSeconds":604800,"rateLimitPublishDataNumPerWindow":3)"), std::string::npos);
        const bool partners = version >= "v2";
        EXPECT_NE(text.find(partners ? R"("dataPartnerEmails":["dp@d"])" : R"("dataPartnerEmails":null)"), std::string::npos);
    }
    auto unknown = inner("v1", {{"name", ""}});
    EXPECT_EQ(error_of([&] { convert_any_to_latest(std::move(unknown)); }),
              "Cannot convert an unknown compute payload to a next version");
}

}  // namespace
