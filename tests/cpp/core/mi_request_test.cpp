// Media insights requests: the request document, its compilation into driver requests, and the
// decoding of the driver's answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/json.hpp"
#include "mi_support.hpp"
#include "zrc/media_insights/request/request.hpp"
#include "zrc/media_insights/response/response.hpp"

namespace {

using namespace mi_test;
namespace rq = zrc::media_insights::request;
namespace rnx = kelvo_rnx_driver_api::proto::rnx;
using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;


std::string read_error(const std::string& text) {
    return error_of([&] { rq::MediaInsightsRequest::from_json(text); });
}

const Bytes EMPTY_USER = {0x00};

rnx::RnxRequest compiled(const std::string& text, const Bytes& user = EMPTY_USER) {
    return zrc::wire::decode_length_delimited<rnx::RnxRequest>(rq::compile_serialized(text, user));
}

std::string compile_error(const std::string& text, const Bytes& user = EMPTY_USER) {
    return error_of([&] { rq::compile_serialized(text, user); });
}

TEST(MediaInsightsRequest, Reading) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"retrieveDataRoom":{"x":[{"y":null}],"dataRoomIdHex":"ab"}})", "ok"},
        {R"({"retrieveDataRoom":["ab"]})", "ok"},
        {R"({"computeInsights":{"scopeIdHex":"","dataRoomIdHex":""}})", "ok"},
        {R"({"retrieveDataRoom":{}})", "missing field `dataRoomIdHex` at line 1 column 22"},
        {R"({"retrieveDataRoom":[]})",
         "invalid length 0, expected struct variant MediaInsightsRequest::RetrieveDataRoom with 1 element at line 1 column 22"},
        {R"({"publishDataRoom":[]})",
         "invalid length 0, expected struct variant MediaInsightsRequest::PublishDataRoom with 3 elements at line 1 column 21"},
        {R"({"retrieveDataRoom":null})",
         "invalid type: null, expected struct variant MediaInsightsRequest::RetrieveDataRoom at line 1 column 24"},
        {R"({"retrieveDataRoom":["ab","cd"]})", "trailing characters at line 1 column 27"},
        {R"({"RetrieveDataRoom":{}})", "unknown variant `RetrieveDataRoom`, expected one of `publishDataRoom`, "
         "`retrieveDataRoom`, `publishAdvertiserDataset`, `publishPublisherUsersDataset`, `unpublishPublisherUsersDataset`, "
         "`unpublishAdvertiserDataset`, `unpublishDemographicsDataset`, `unpublishEmbeddingsDataset`, "
         "`unpublishSegmentsDataset`, `retrievePublishedDatasets`, `computeInsights`, `publishDemographicsDataset`, "
         "`publishSegmentsDataset`, `publishEmbeddingsDataset`, `publishActivatedAudiencesConfig`, "
         "`unpublishActivatedAudiencesConfig`, `computeAvailableAudiences`, `computeOverlapStatistics`, "
         "`getAudienceUserList`, `getAudienceUserListForAdvertiser`, `getAudiencesForPublisher`, "
         "`getAudiencesForAdvertiser`, `ingestAudiencesReport`, `retrieveModelQualityReport` at line 1 column 19"},
        {R"("retrieveDataRoom")", "invalid type: unit variant, expected struct variant"},
        {R"({"retrieveDataRoom":{"dataRoomIdHex":""},"computeInsights":{"dataRoomIdHex":"","scopeIdHex":""}})",
         "expected value at line 1 column 40"},
        {R"({"computeInsights":{"dataRoomIdHex":"a","dataRoomIdHex":"a"}})", "duplicate field `dataRoomIdHex` at line 1 column 55"},
        {R"({"publishDataRoom":{"dataRoom":{},"showOrganizationLogo":true}})", "unknown"},
        {R"({"getAudienceUserList":{"dataRoomIdHex":"","scopeIdHex":"","requestedAudience":null}})",
         "invalid type: null, expected struct RequestedAudiencePayload at line 1 column 83"},
        {R"({"getAudienceUserList":["","",["a"]]})",
         "invalid length 1, expected struct RequestedAudiencePayload with 3 elements at line 1 column 35"},
        {R"({"getAudienceUserList":["","",{"audience_type":"a","activation_type":"b","reach":null,"reach":5}]})",
         "duplicate field `reach` at line 1 column 93"},
        {R"({"getAudienceUserList":["","",["a","b","5"]]})", "invalid type: string \"5\", expected f32 at line 1 column 42"},
        // A reach beyond the range of its 32-bit number is refused, not taken for no reach.
        {R"({"getAudienceUserList":["","",["a","b",1e39]]})", "invalid value: floating point `1e39`, expected f32 at line 1 column 43"},
    };
    for (const auto& [text, error] : cases) {
        const std::string got = read_error(text);
        if (error == "unknown") {
            EXPECT_NE(got, "ok") << text;
        } else {
            EXPECT_EQ(got.substr(0, error.size()), error) << text;
        }
    }
    for (const char* text : {R"({"publishDataRoom":{"requirePassword":null}})", R"({"publishDataRoom":{"requirePassword":"true"}})"}) {
        EXPECT_NE(read_error(text).find("expected a boolean"), std::string::npos) << text;
    }
}

std::string audience(const std::string& payload) {
    const auto request = compiled(R"({"getAudienceUserList":{"dataRoomIdHex":"","scopeIdHex":"","requestedAudience":)" + payload + "}}");
    const auto& execute = std::get<rnx::ExecuteComputeRequest>(request.rnx_request);
    EXPECT_EQ(execute.parameters.size(), 1U);
    const auto& text = execute.parameters.at("requested_audience.json");
    return std::string(text.begin(), text.end());
}

TEST(MediaInsightsRequest, RequestedAudience) {
    EXPECT_EQ(audience(R"({"activation_type":"b","audience_type":"a"})"), R"({"audience_type":"a","activation_type":"b","reach":null})");
    EXPECT_EQ(audience(R"(["a","b"])"), R"({"audience_type":"a","activation_type":"b","reach":null})");
    const std::vector<std::pair<std::string, std::string>> reaches = {
        {"30", "30.0"}, {"0.1", "0.1"}, {"12.5", "12.5"}, {"1000", "1000.0"}, {"0.001234", "0.001234"},
        {"1e20", "1e20"}, {"1.5e-7", "1.5e-7"}, {"-0.0", "-0.0"}, {"0", "0.0"}, {"-2", "-2.0"}};
    for (const auto& [given, written] : reaches) {
        EXPECT_EQ(audience(R"(["a","b",)" + given + "]"), R"({"audience_type":"a","activation_type":"b","reach":)" + written + "}")
            << given;
    }
    EXPECT_EQ(audience(R"(["q\"\n\u0001é","b"])"), "{\"audience_type\":\"q\\\"\\n\\u0001\xc3\xa9\",\"activation_type\":\"b\",\"reach\":null}");
}

// What each kind asks of the driver.
TEST(MediaInsightsRequest, Kinds) {
    const std::string dataset = R"({"dataRoomIdHex":"01","datasetHashHex":"02","encryptionKeyHex":"03","scopeIdHex":"04"})";
    const std::string id_only = R"({"dataRoomIdHex":"01"})";
    const std::string computation = R"({"dataRoomIdHex":"01","scopeIdHex":"04"})";
    const std::vector<std::pair<std::string, std::string>> publications = {
        {"publishAdvertiserDataset", "audiences"}, {"publishPublisherUsersDataset", "matching"},
        {"publishDemographicsDataset", "demographics"}, {"publishSegmentsDataset", "segments"},
        {"publishEmbeddingsDataset", "embeddings"}, {"publishActivatedAudiencesConfig", "activated_audiences.json"}};
    for (const auto& [kind, leaf] : publications) {
        const auto r = std::get<rnx::PublishDatasetRequest>(compiled("{\"" + kind + "\":" + dataset + "}").rnx_request);
        EXPECT_EQ(r.leaf_id, leaf);
        EXPECT_EQ(r.data_room_id, Bytes{1});
        EXPECT_EQ(r.dataset_hash, Bytes{2});
        EXPECT_EQ(r.encryption_key, Bytes{3});
        EXPECT_EQ(r.scope_id, Bytes{4});
    }
    const std::vector<std::pair<std::string, std::string>> withdrawals = {
        {"unpublishAdvertiserDataset", "audiences"}, {"unpublishPublisherUsersDataset", "matching"},
        {"unpublishDemographicsDataset", "demographics"}, {"unpublishSegmentsDataset", "segments"},
        {"unpublishEmbeddingsDataset", "embeddings"}, {"unpublishActivatedAudiencesConfig", "activated_audiences.json"}};
    for (const auto& [kind, leaf] : withdrawals) {
        const auto r = std::get<rnx::UnpublishDatasetRequest>(compiled("{\"" + kind + "\":" + id_only + "}").rnx_request);
        EXPECT_EQ(r.leaf_id, leaf);
        EXPECT_EQ(r.data_room_id, Bytes{1});
    }
    const std::vector<std::pair<std::string, std::string>> computations = {
        {"computeInsights", "compute_insights"}, {"computeAvailableAudiences", "compute_available_audiences"},
        {"computeOverlapStatistics", "compute_overlap_statistics"}, {"getAudiencesForPublisher", "get_audiences_for_publisher"},
        {"getAudiencesForAdvertiser", "get_audiences_for_advertiser"}, {"ingestAudiencesReport", "ingest_audiences_report"},
        {"retrieveModelQualityReport", "retrieve_model_quality_report"}};
    for (const auto& [kind, node] : computations) {
        const auto r = std::get<rnx::ExecuteComputeRequest>(compiled("{\"" + kind + "\":" + computation + "}").rnx_request);
        EXPECT_EQ(r.compute_node_ids, Strings{node});
        EXPECT_EQ(r.data_room_id, Bytes{1});
        EXPECT_EQ(r.scope_id, Bytes{4});
        EXPECT_TRUE(r.parameters.empty() && r.test_datasets.empty() && !r.is_dry_run);
    }
    const auto download = std::get<rnx::ExecuteComputeRequest>(
        compiled(R"({"getAudienceUserListForAdvertiser":["01","04",["a","b"]]})").rnx_request);
    EXPECT_EQ(download.compute_node_ids, Strings{"get_audience_user_list_for_advertiser"});
    EXPECT_EQ(download.parameters.size(), 1U);
    EXPECT_EQ(std::get<rnx::RetrieveDataRoomRequest>(compiled(R"({"retrieveDataRoom":{"dataRoomIdHex":"0A0b"}})").rnx_request).data_room_id,
              (Bytes{0x0A, 0x0B}));
    EXPECT_EQ(std::get<rnx::RetrievePublishedDatasetsRequest>(compiled(R"({"retrievePublishedDatasets":[""]})").rnx_request).data_room_id,
              Bytes{});
}

TEST(MediaInsightsRequest, Failures) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"retrieveDataRoom":["abc"]})", "Odd number of digits"},
        {R"({"retrieveDataRoom":["g0"]})", "Invalid character 'g' at position 0"},
        {R"({"retrieveDataRoom":["0z"]})", "Invalid character 'z' at position 1"},
        // The first member in decoding order is the one reported.
        {R"({"publishAdvertiserDataset":{"dataRoomIdHex":"x","datasetHashHex":"y0","encryptionKeyHex":"","scopeIdHex":""}})",
         "Invalid character 'y' at position 0"},
        {R"({"computeInsights":{"dataRoomIdHex":"x","scopeIdHex":"y"}})", "Odd number of digits"},
        {R"({"computeInsights":{"dataRoomIdHex":"","scopeIdHex":"yy"}})", "Invalid character 'y' at position 0"},
        {R"({"publishDataRoom":{"dataRoom":{"v0":{"features":[],"consumes":{"optional":[]},"compute":null}},)"
         R"("showOrganizationLogo":false,"requirePassword":false}})", "Unknown media insights computation definition"},
    };
    for (const auto& [text, error] : cases) EXPECT_EQ(compile_error(text, {}), error) << text;
    // The user authentication is decoded after the request compiled.
    EXPECT_EQ(compile_error(R"({"retrieveDataRoom":[""]})", {}).substr(0, 35), "failed to decode Protobuf message: ");
    EXPECT_EQ(compile_error(R"({"retrieveDataRoom":[""]})", {0x05, 0x0A}).substr(0, 35), "failed to decode Protobuf message: ");
    const auto request = compiled(R"({"retrieveDataRoom":[""]})");
    ASSERT_TRUE(request.user_auth);
    EXPECT_FALSE(request.user_auth->pki || request.user_auth->enclave_endorsements);
}

std::string room_request(const std::string& document, bool logo, bool password) {
    return R"({"publishDataRoom":{"dataRoom":)" + document + R"(,"showOrganizationLogo":)" + (logo ? "true" : "false") +
           R"(,"requirePassword":)" + (password ? "true" : "false") + "}}";
}

TEST(MediaInsightsRequest, PublishDataRoom) {
    const std::string document = room("v2", {"ENABLE_INSIGHTS"});
    // The stored representation is the document as written: canonical members and order.
    const std::string loose = R"({"v0":{"compute":)" + document.substr(document.find(R"({"v2")"), document.size() - document.find(R"({"v2")") - 2) +
                              R"(,"x":1,"consumes":{"optional":[]},"features":["ENABLE_INSIGHTS"]}})";
    const auto create = std::get<rnx::CreateDataRoomRequest>(compiled(room_request(loose, false, false)).rnx_request);
    EXPECT_EQ(*create.data_room, compile(document));
    EXPECT_EQ(std::string(create.high_level_representation->begin(), create.high_level_representation->end()),
              mi::MediaInsightsDav::from_json(document).to_json());
    EXPECT_EQ(*create.creation_settings, (Bytes{0x02, 0x20, 0x04}));
    const auto both = std::get<rnx::CreateDataRoomRequest>(compiled(room_request(document, true, true)).rnx_request);
    EXPECT_EQ(*both.creation_settings, (Bytes{0x06, 0x10, 0x01, 0x18, 0x01, 0x20, 0x04}));
}

// ---- responses ---------------------------------------------------------------------------------

std::string decoded(const std::string& request, const rnx::RnxResponse& response) {
    return zrc::media_insights::response::decompile_serialized(request, zrc::wire::encode_length_delimited(response));
}

std::string decode_error(const std::string& request, const rnx::RnxResponse& response) {
    return error_of([&] { decoded(request, response); });
}

rnx::RnxResponse answer(rnx::rnx_response::RnxResponse arm) { return {std::move(arm)}; }

const std::string COMPUTE_INSIGHTS = R"({"computeInsights":["",""]})";
const std::string RETRIEVE = R"({"retrieveDataRoom":[""]})";
const std::string PUBLISH = room_request(room("v1"), false, false);

TEST(MediaInsightsResponse, Answers) {
    EXPECT_EQ(decoded(COMPUTE_INSIGHTS, answer(rnx::ExecuteComputeResponse{{0xFF, 0x0A}})),
              R"({"computeInsights":{"computeNodeName":"compute_insights","jobIdHex":"ff0a"}})");
    EXPECT_EQ(decoded(R"({"getAudienceUserListForAdvertiser":["","",["a","b"]]})", answer(rnx::ExecuteComputeResponse{})),
              R"({"getAudienceUserListForAdvertiser":{"computeNodeName":"get_audience_user_list_for_advertiser","jobIdHex":""}})");
    EXPECT_EQ(decoded(R"({"unpublishAdvertiserDataset":[""]})", answer(rnx::UnpublishDatasetResponse{})),
              R"({"unpublishAdvertiserDataset":{}})");
    EXPECT_EQ(decoded(R"({"publishEmbeddingsDataset":["","","",""]})", answer(rnx::PublishDatasetResponse{})),
              R"({"publishEmbeddingsDataset":{}})");
    EXPECT_EQ(decoded(PUBLISH, answer(rnx::CreateDataRoomResponse{Bytes{0xAB}})), R"({"publishDataRoom":{"dataRoomId":"ab"}})");
    EXPECT_EQ(decoded(PUBLISH, answer(rnx::CreateDataRoomResponse{Bytes{}})), R"({"publishDataRoom":{"dataRoomId":""}})");
    rnx::RetrievePublishedDatasetsResponse published;
    published.published_datasets = {{"matching", "u", 1, {0x01}}, {"activated_audiences.json", "u", 2, {0x02}},
                                    {"audiences", "u", 3, {0xCD}}, {"matching", "u", 4, {0x0F}}};
    EXPECT_EQ(decoded(R"({"retrievePublishedDatasets":[""]})", answer(published)),
              R"({"retrievePublishedDatasets":{"advertiserDatasetHashHex":"cd","publisherDatasetHashHex":"0f",)"
              R"("demographicsDatasetHashHex":null,"segmentsDatasetHashHex":null,"embeddingsDatasetHashHex":null}})");
}

TEST(MediaInsightsResponse, Refusals) {
    rnx::DataRoomValidationError refusal;
    refusal.message = "bad";
    EXPECT_EQ(decode_error(PUBLISH, answer(rnx::CreateDataRoomResponse{refusal})), "bad");
    refusal.authentication_method_id = "m";
    refusal.attestation_specification_id = "";
    refusal.permission_index = 7;
    refusal.user_permission_id = "u";
    refusal.compute_node_id = "c";
    EXPECT_EQ(decode_error(PUBLISH, answer(rnx::CreateDataRoomResponse{refusal})),
              "bad, compute_node_id: c, user_permission_id: u, permission_index: 7, attestation_specification_id: , "
              "authentication_method_iid: m");
    EXPECT_EQ(decode_error(PUBLISH, answer(rnx::CreateDataRoomResponse{})), "create_data_room_response not set");
    EXPECT_EQ(decode_error(PUBLISH, rnx::RnxResponse{}), "rnx_response not set");
    EXPECT_EQ(decode_error(PUBLISH, answer(std::string("driver says no"))), "driver says no");
    EXPECT_EQ(decode_error(COMPUTE_INSIGHTS, answer(rnx::PublishDatasetResponse{})),
              "Unexpected RnxResponse, cannot decompile as MediaResponse");
    EXPECT_EQ(decode_error(R"({"publishAdvertiserDataset":["","","",""]})", answer(rnx::UnpublishDatasetResponse{})),
              "Unexpected RnxResponse, cannot decompile as MediaResponse");
    EXPECT_EQ(error_of([] { zrc::media_insights::response::decompile_serialized(RETRIEVE, Bytes{0x03, 0x0A}); }).substr(0, 35),
              "failed to decode Protobuf message: ");
    EXPECT_EQ(error_of([] { zrc::media_insights::response::decompile_serialized("{", Bytes{0x00}); }),
              "EOF while parsing a value at line 1 column 1");
}

rnx::RnxResponse retrieved(std::optional<dr::DataRoom> data_room, std::optional<std::string> high_level) {
    rnx::RetrieveDataRoomResponse r;
    r.data_room = std::move(data_room);
    if (high_level) r.high_level_representation = zrc::wire::to_bytes(*high_level);
    return answer(std::move(r));
}

TEST(MediaInsightsResponse, RetrievedRooms) {
    const std::string document = room("v1", {"ENABLE_LOOKALIKE"});
    const dr::DataRoom compiled_room = compile(document);
    // The answer holds the document as written, whatever the stored spacing.
    EXPECT_EQ(decoded(RETRIEVE, retrieved(compiled_room, " " + document + "\n")),
              R"({"retrieveDataRoom":{"dataRoom":)" + mi::MediaInsightsDav::from_json(document).to_json() + "}}");
    EXPECT_EQ(decode_error(RETRIEVE, retrieved(std::nullopt, std::nullopt)), "data_room not set");
    EXPECT_EQ(decode_error(RETRIEVE, retrieved(compiled_room, std::nullopt)),
              "High-level representation not set in DAV, cannot interpret as Media DAV");
    EXPECT_EQ(decode_error(RETRIEVE, retrieved(compiled_room, R"({"v0":{"features":[],"consumes":{"optional":[]}}})")),
              "missing field `compute` at line 1 column 48");
    EXPECT_EQ(decode_error(RETRIEVE, retrieved(compiled_room, R"({"v0":{"features":[],"consumes":{"optional":[]},"compute":5}})")),
              "Unknown media insights computation definition");
    dr::DataRoom changed = compiled_room;
    changed.name = "Other";
    const std::string error = decode_error(RETRIEVE, retrieved(changed, document));
    EXPECT_TRUE(error.starts_with(
        "The recompiled Media DAV representation did not reproduce, verification failed\nGot:\nDataRoom {"))
        << error.substr(0, 200);
    EXPECT_NE(error.find("\nRecompiled:\nDataRoom {"), std::string::npos);
    EXPECT_NE(error.find("\"Other\""), std::string::npos);
}

}  // namespace
