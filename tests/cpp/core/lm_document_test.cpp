// Lookalike media room documents: the legacy records, the v3 wrapper with its computation kept
// as unknown when it does not read, creation from payloads, and the features, requirements and
// consumed datasets of a room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json.hpp"
#include "lm_support.hpp"

namespace {

using namespace lm_test;

std::string read_error(const std::string& text) {
    return error_of([&] { lm::LookalikeMediaDataRoom::from_json(text); });
}

std::string rewritten(const std::string& text) { return lm::LookalikeMediaDataRoom::from_json(text).to_json(); }

std::string created(const std::string& payload) { return lm::create_lookalike_media_data_room_serialized(payload); }

std::string create_error(const std::string& payload) { return error_of([&] { created(payload); }); }

const std::string ENCLAVE = R"({"id":"e","attestationProtoBase64":"AA==","workerProtocol":1})";
const std::string EMPTY_CONSUMES = R"("consumes":{"optional":[],"required":[]})";

TEST(LookalikeDocument, LegacyRecord) {
    // Canonical form: members in their order, hashMatchingIdWith always written.
    const std::string written = rewritten(legacy_room("v1", {{"extra", R"([{"a":1}])"}}));
    EXPECT_EQ(written,
              R"({"v1":{"id":"room-id","name":"Room","mainPublisherEmail":"pub@p","mainAdvertiserEmail":"adv@a",)"
              R"("publisherEmails":["pub@p"],"advertiserEmails":["adv@a"],"observerEmails":["obs@o"],)"
              R"("agencyEmails":["agency@g"],"enableDownloadByPublisher":false,"enableDownloadByAdvertiser":false,)"
              R"("enableDownloadByAgency":false,"enableOverlapInsights":false,"enableAuditLogRetrieval":false,)"
              R"("enableDevComputations":false,"authenticationRootCertificatePem":"PEM","driverEnclaveSpecification":)"
              R"({"id":"driver","attestationProtoBase64":"AA==","workerProtocol":3},"pythonEnclaveSpecification":)"
              R"({"id":"python","attestationProtoBase64":"AA==","workerProtocol":5},"matchingIdFormat":"EMAIL",)"
              R"("hashMatchingIdWith":null}})");
    EXPECT_EQ(rewritten(written), written);
    // The array form: 19 values, the last may be null but not left out.
    const std::string record = written.substr(6, written.size() - 7);
    std::string values = "[";
    for (const char* member : {R"("room-id")", R"("Room")", R"("pub@p")", R"("adv@a")", R"(["pub@p"])", R"(["adv@a"])",
                               R"(["obs@o"])", R"(["agency@g"])", "false", "false", "false", "false", "false", "false",
                               R"("PEM")"})
        values += std::string(member) + ",";
    values += R"({"id":"driver","attestationProtoBase64":"AA==","workerProtocol":3},)"
              R"({"id":"python","attestationProtoBase64":"AA==","workerProtocol":5},"EMAIL")";
    EXPECT_EQ(rewritten(R"({"v1":)" + values + ",null]}"), written);
    EXPECT_EQ(read_error(R"({"v0":)" + values + "]}"),
              "invalid length 18, expected struct LookalikeMediaDataRoomV0 with 19 elements at line 1 column 267");
    EXPECT_EQ(read_error(R"({"v0":)" + values + R"(,null,1]})").substr(0, 19), "trailing characters");
    (void)record;

    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"v2":3})", "invalid type: integer `3`, expected struct LookalikeMediaDataRoomV2 at line 1 column 7"},
        {R"({"v0":{}})", "missing field `id` at line 1 column 8"},
        {legacy_room("v0", {{"enableOverlapInsights", ""}}), "missing field `enableOverlapInsights`"},
        {legacy_room("v1", {{"matchingIdFormat", R"("email")"}}), "unknown variant `email`"},
        {legacy_room("v2", {{"hashMatchingIdWith", R"("sha256_hex")"}}), "unknown variant `sha256_hex`"},
        {legacy_room("v2", {{"enableAuditLogRetrieval", "1"}}), "invalid type: integer `1`, expected a boolean"},
        {R"({"v0":{"hashMatchingIdWith":null,"hashMatchingIdWith":null}})", "duplicate field `hashMatchingIdWith`"},
        {R"({"v5":{}})", "unknown variant `v5`, expected one of `v0`, `v1`, `v2`, `v3`"},
        {R"("v3")", "invalid type: unit variant, expected newtype variant"},
        {legacy_room("v0") + " x", "trailing characters"},
    };
    for (const auto& [text, error] : cases) EXPECT_EQ(read_error(text).substr(0, error.size()), error) << text;
}

TEST(LookalikeDocument, UnknownComputations) {
    const std::string unknown = R"({"v3":{"features":[],)" + EMPTY_CONSUMES + R"(,"compute":null}})";
    const std::vector<std::string> computations = {
        R"({"v4":{}})",
        R"({"v0":{}})",
        "null",
        R"("v0")",
        R"({"v0":)" + object(compute_members("v0")) + R"(,"v1":)" + object(compute_members("v1")) + "}",
        // v1 without its debug switch, or with it null; v0 with a rate limit of null.
        R"({"v1":)" + object(compute_members("v0")) + "}",
        R"({"v1":)" + object(with(compute_members("v1"), {{"enableDebugMode", "null"}})) + "}",
        R"({"v0":)" + object(with(compute_members("v0"), {{"rateLimitPublishDataWindowSeconds", "null"}})) + "}",
        R"({"v2":)" + object(with(compute_members("v2"), {{"rateLimitPublishDataNumPerWindow", "4294967296"}})) + "}",
        R"({"v3":)" + object(with(compute_members("v3"), {{"modelEvaluation", R"({"preScopeMerge":[]})"}})) + "}",
    };
    for (const std::string& compute : computations) {
        const std::string text = R"({"v3":{"features":[],)" + EMPTY_CONSUMES + R"(,"compute":)" + compute + "}}";
        EXPECT_EQ(rewritten(text), unknown) << compute;
    }
    // Malformed JSON inside the member is the reader's error.
    EXPECT_EQ(read_error(R"({"v3":{"features":[],"consumes":{"optional":[],"required":[]},"compute":{"v0":}}})"),
              "expected value at line 1 column 79");
    const std::vector<std::pair<std::string, std::string>> wrapper = {
        {R"({"v3":{"features":[],)" + EMPTY_CONSUMES + "}}", "missing field `compute`"},
        {R"({"v3":{"compute":null}})", "missing field `features`"},
        {R"({"v3":[[]]})", "invalid length 1, expected struct LookalikeMediaDavWrapper with 3 elements"},
        {R"({"v3":"x"})", "invalid type: string \"x\", expected struct LookalikeMediaDavWrapper"},
    };
    for (const auto& [text, error] : wrapper) EXPECT_EQ(read_error(text).substr(0, error.size()), error) << text;
    EXPECT_EQ(rewritten(R"({"v3":[["A"],{"optional":[],"required":[]},null]})"),
              R"({"v3":{"features":["A"],)" + EMPTY_CONSUMES + R"(,"compute":null}})");
}

TEST(LookalikeDocument, ComputationRecords) {
    // v0 from an array of 13 values; the defaults are written back.
    std::string values = R"(["room-id","Room","pub@p","adv@a",["pub@p"],["adv@a"],[],[],"EMAIL",null,"PEM",)" + ENCLAVE +
                         "," + ENCLAVE + "]";
    const std::string v0 = rewritten(R"({"v3":{"features":[],)" + EMPTY_CONSUMES + R"(,"compute":{"v0":)" + values + "}}}");
    EXPECT_NE(v0.find(R"("hashMatchingIdWith":null,"authenticationRootCertificatePem":"PEM")"), std::string::npos);
    EXPECT_NE(v0.find(R"("rateLimitPublishDataWindowSeconds":604800,"rateLimitPublishDataNumPerWindow":10}})"),
              std::string::npos);
    // v1 to v3 write the same record alike; measures read as names or one-member objects.
    const Members members = with(compute_members("v1"), {{"modelEvaluation", R"({"preScopeMerge":["JACCARD",{"ROC_CURVE":null}],"postScopeMerge":[]})"},
                                                         {"rateLimitPublishDataNumPerWindow", "0"}});
    std::string first;
    for (const char* version : {"v1", "v2", "v3"}) {
        const std::string text = rewritten(R"({"v3":{"features":[],)" + EMPTY_CONSUMES + R"(,"compute":{")" + version +
                                           "\":" + object(members) + "}}}");
        const std::string record = text.substr(text.find("\"compute\":") + 16);
        if (first.empty()) first = record;
        EXPECT_EQ(record, first) << version;
    }
    EXPECT_NE(first.find(R"("enableDebugMode":false,"matchingIdFormat":"EMAIL","hashMatchingIdWith":null,)"
                         R"("modelEvaluation":{"preScopeMerge":["JACCARD","ROC_CURVE"],"postScopeMerge":[]})"),
              std::string::npos);
    EXPECT_NE(first.find(R"("rateLimitPublishDataWindowSeconds":604800,"rateLimitPublishDataNumPerWindow":0})"),
              std::string::npos);
}

// Creation payloads of each computation version: the features they write, in order.
struct FeatureCase {
    std::string version;
    Members switches;
    Strings features;
};

Members create_members(std::string_view version, const Members& overrides) {
    Members m = participants();
    m["enableAuditLogRetrieval"] = "false";
    m["enableDevComputations"] = "false";
    if (version != "v0") m["enableDebugMode"] = "false";
    return with(m, overrides);
}

std::string create_payload(std::string_view version, const Members& overrides = {}) {
    return R"({"v3":{")" + std::string(version) + "\":" + object(create_members(version, overrides)) + "}}";
}

TEST(LookalikeDocument, CreationFeatures) {
    const Members off = {{"enableRateLimitingOnPublishDataset", "false"}};
    const std::vector<FeatureCase> cases = {
        {"v0", off, {"GENERATE_INSIGHTS_COMPUTATION"}},
        {"v0", {}, {"ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET", "GENERATE_INSIGHTS_COMPUTATION"}},
        {"v0", {{"enableRateLimitingOnPublishDataset", "null"}, {"enableDevComputations", "true"}},
         {"ENABLE_DEV_COMPUTATIONS", "ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET", "GENERATE_INSIGHTS_COMPUTATION"}},
        {"v3", with(off, {{"modelEvaluation", "null"}}),
         {"ENABLE_TIMER_REPORT", "GENERATE_INSIGHTS_COMPUTATION", "NOISY_OUTPUTS"}},
        {"v1",
         {{"enableAuditLogRetrieval", "true"}, {"enableDevComputations", "true"}, {"enableDebugMode", "true"},
          {"modelEvaluation", R"({"preScopeMerge":[],"postScopeMerge":[]})"}},
         {"ENABLE_AUDIT_LOG_RETRIEVAL", "ENABLE_DEV_COMPUTATIONS", "ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET",
          "ENABLE_TIMER_REPORT", "ENABLE_MODEL_PERFORMANCE_EVALUATION", "ENABLE_DEBUG_MODE",
          "GENERATE_INSIGHTS_COMPUTATION"}},
        {"v2", with(off, {{"enableDebugMode", "true"}}),
         {"ENABLE_TIMER_REPORT", "ENABLE_DEBUG_MODE", "GENERATE_INSIGHTS_COMPUTATION"}},
    };
    for (const FeatureCase& c : cases) {
        const std::string room = created(create_payload(c.version, c.switches));
        EXPECT_EQ(lm::get_lookalike_media_data_room_features_serialized(room), c.features) << room;
        // The created room reads back, and compiles with the same features.
        EXPECT_EQ(rewritten(room), room);
    }
}

TEST(LookalikeDocument, CreationRecordAndRequirements) {
    const std::string room = created(create_payload("v1", {{"matchingIdFormat", R"("STRING")"},
                                                           {"rateLimitPublishDataWindowSeconds", "3600"},
                                                           {"enableDebugMode", "true"}}));
    EXPECT_NE(room.find(R"("consumes":{"optional":[{"name":"DEMOGRAPHICS_DATA","details":{"type":"DATASET"}},)"
                        R"({"name":"EMBEDDINGS_DATA","details":{"type":"DATASET"}},{"name":"MULTIPLE_MATCHING_ID",)"
                        R"("details":{"type":"SUPPORTED"}}],"required":[{"name":"MATCHING_DATA","details":{"type":"DATASET"}},)"
                        R"({"name":"SEGMENTS_DATA","details":{"type":"DATASET"}},{"name":"MATCHING_DATA_USER_ID_FORMAT",)"
                        R"("details":{"type":"PROPERTY","value":"STRING"}},{"name":"MATCHING_DATA_USER_ID_HASHING_ALGORITHM",)"
                        R"("details":{"type":"PROPERTY","value":"UNHASHED"}}]})"),
              std::string::npos);
    // The switches stay features only; the rate limits take their defaults each on its own.
    EXPECT_EQ(room.find("enableAuditLogRetrieval"), std::string::npos);
    EXPECT_NE(room.find(R"("compute":{"v1":{"id":"room-id")"), std::string::npos);
    EXPECT_NE(room.find(R"("enableDebugMode":true)"), std::string::npos);
    EXPECT_NE(room.find(R"("rateLimitPublishDataWindowSeconds":3600,"rateLimitPublishDataNumPerWindow":10})"),
              std::string::npos);
    EXPECT_EQ(lm::get_lookalike_media_data_room_consumed_datasets_serialized(room),
              R"({"optional":["DEMOGRAPHICS_DATA","EMBEDDINGS_DATA"],"required":["MATCHING_DATA","SEGMENTS_DATA"]})");

    const std::string v0 = created(create_payload("v0", {{"hashMatchingIdWith", R"("SHA256_HEX")"}}));
    EXPECT_EQ(v0.find("MULTIPLE_MATCHING_ID"), std::string::npos);
    EXPECT_NE(v0.find(R"("value":"SHA256_HEX")"), std::string::npos);
    EXPECT_NE(v0.find(R"("hashMatchingIdWith":"SHA256_HEX")"), std::string::npos);

    // A legacy payload is the room as it is: no features stored, the legacy ones derived.
    const std::string legacy = created(legacy_room("v2"));
    EXPECT_EQ(legacy, rewritten(legacy_room("v2")));
    EXPECT_EQ(lm::get_lookalike_media_data_room_features_serialized(legacy), Strings{"GENERATE_INSIGHTS_COMPUTATION"});
    EXPECT_EQ(lm::get_lookalike_media_data_room_consumed_datasets_serialized(legacy),
              R"({"optional":["DEMOGRAPHICS_DATA","EMBEDDINGS_DATA"],"required":["MATCHING_DATA","SEGMENTS_DATA"]})");
    const auto hashed = lm::LookalikeMediaDataRoom::from_json(legacy_room("v0", {{"hashMatchingIdWith", R"("SHA256_HEX")"}}));
    EXPECT_EQ(hashed.get_requirements().required.back(),
              zrc::feature::RequirementFlag::from_matching_id_hashing_algorithm(format_types::v0::HashingAlgorithm::SHA256_HEX));
    EXPECT_EQ(lm::LookalikeMediaDataRoom::from_json(legacy_room("v0")).get_requirements().required.back(),
              zrc::feature::RequirementFlag::from_matching_id_hashing_algorithm(std::nullopt));

    // A v3 room's own lists, whatever its computation: only DATASET flags are datasets.
    const std::string v3 = R"({"v3":{"features":["B","A","B"],"consumes":{"optional":[{"name":"X","details":{"type":"DATASET"}}],)"
                           R"("required":[{"name":"MULTIPLE_MATCHING_ID","details":{"type":"SUPPORTED"}},)"
                           R"({"name":"P","details":{"type":"PROPERTY","value":"v"}},{"name":"U","details":{"type":"OTHER"}}]},)"
                           R"("compute":{"v9":{}}}})";
    EXPECT_EQ(lm::get_lookalike_media_data_room_features_serialized(v3), (Strings{"B", "A", "B"}));
    EXPECT_EQ(lm::get_lookalike_media_data_room_consumed_datasets_serialized(v3), R"({"optional":["X"],"required":[]})");
}

TEST(LookalikeDocument, CreationErrors) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"v4":{}})", "unknown variant `v4`, expected one of `v0`, `v1`, `v2`, `v3`"},
        {R"({"v3":{"v4":{}}})", "unknown variant `v4`, expected one of `v0`, `v1`, `v2`, `v3`"},
        {R"({"v3":{"v2":[1,2,3]}})", "invalid type: integer `1`, expected a string"},
        {R"({"v3":{"v2":["a","b","c"]}})",
         "invalid length 3, expected struct CreateLookalikeMediaDavComputeV2 with 20 elements"},
        {R"({"v3":{"v0":7}})", "invalid type: integer `7`, expected struct CreateLookalikeMediaDavComputeV0"},
        {create_payload("v1", {{"enableDebugMode", ""}}), "missing field `enableDebugMode`"},
        {create_payload("v0", {{"enableAuditLogRetrieval", ""}}), "missing field `enableAuditLogRetrieval`"},
        {create_payload("v3", {{"modelEvaluation", R"({"preScopeMerge":["roc_curve"],"postScopeMerge":[]})"}}),
         "unknown variant `roc_curve`, expected one of `ROC_CURVE`, `DISTANCE_TO_EMBEDDING`, `JACCARD`"},
        {create_payload("v2", {{"modelEvaluation", "3"}}), "invalid type: integer `3`, expected struct ModelEvaluationConfig"},
        {create_payload("v0", {{"rateLimitPublishDataNumPerWindow", "-1"}}), "invalid value: integer `-1`, expected u32"},
        {create_payload("v0", {{"rateLimitPublishDataNumPerWindow", "10.0"}}), "invalid type: floating point `10"},
    };
    for (const auto& [payload, error] : cases) EXPECT_EQ(create_error(payload).substr(0, error.size()), error) << payload;
    // The array form may stop before the model evaluation only: the count names the first value missing.
    std::string values = R"(["i","n","p","a",[],[],[],[],false,false,false])";
    EXPECT_EQ(create_error(R"({"v3":{"v1":)" + values + "}}").substr(0, 90),
              "invalid length 12, expected struct CreateLookalikeMediaDavComputeV1 with 20 elements at li");
}

}  // namespace
