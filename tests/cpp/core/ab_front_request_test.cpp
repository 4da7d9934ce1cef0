// Audience Builder requests: the request document, its compilation into driver requests, and
// the decoding of the driver's answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ab_front_support.hpp"
#include "zrc/ab_media/request/request.hpp"
#include "zrc/ab_media/response/response.hpp"

namespace {

using namespace ab_front_test;
namespace rq = zrc::ab_media::request;
namespace rnx = kelvo_rnx_driver_api::proto::rnx;
using Bytes = zrc::wire::Bytes;
using Cases = std::vector<std::pair<std::string, std::string>>;

std::string read_error(const std::string& text) {
    return error_of([&] { rq::AbMediaRequest::from_json(text); });
}

const Bytes EMPTY_USER = {0x00};

rnx::RnxRequest compiled(const std::string& text, const Bytes& user = EMPTY_USER) {
    return zrc::wire::decode_length_delimited<rnx::RnxRequest>(rq::compile_serialized(text, user));
}

std::string compile_error(const std::string& text, const Bytes& user = EMPTY_USER) {
    return error_of([&] { rq::compile_serialized(text, user); });
}

std::string room_request(const std::string& document, bool logo, bool password) {
    return R"({"publishDataRoom":{"dataRoom":)" + document + R"(,"showOrganizationLogo":)" + (logo ? "true" : "false") +
           R"(,"requirePassword":)" + (password ? "true" : "false") + "}}";
}

const std::string PAYLOAD = R"({"target_ref":"a","audiences":[]})";

TEST(AbMediaRequest, Reading) {
    EXPECT_EQ(rq::AbMediaRequest::from_json(R"({"computeInsights":{"scopeIdHex":"cd","dataRoomIdHex":"ab"}})"),
              rq::AbMediaRequest::from_json(R"( {"computeInsights":["ab","cd"]} )"));
    // Members of other kinds are unknown members, skipped.
    EXPECT_EQ(read_error(R"({"retrieveDataRoom":{"dataRoomIdHex":"","x":[{"a":[1,{}]}],"generateAudience":5}})"), "ok");
    EXPECT_EQ(read_error(R"({"getAudienceUserListForPublisher":["","",)" + PAYLOAD + R"(],"x":1})"),
              "expected value at line 1 column 76");

    std::string kinds;
    for (const char* k : {"publishDataRoom", "retrieveDataRoom", "publishAudiencesDataset", "unpublishAudiencesDataset",
                          "publishMatchingDataset", "unpublishMatchingDataset", "publishDemographicsDataset",
                          "unpublishDemographicsDataset", "publishSegmentsDataset", "unpublishSegmentsDataset",
                          "publishEmbeddingsDataset", "unpublishEmbeddingsDataset", "publishAudiencesJson",
                          "unpublishAudiencesJson", "retrievePublishedDatasets", "computeInsights",
                          "getMatchingValidationReport", "getSegmentsValidationReport", "getDemographicsValidationReport",
                          "getAudiencesValidationReport", "getLookalikeAudienceStatistics", "computeOverlapStatistics",
                          "getAudienceUserListForPublisher", "getAudienceUserListForAdvertiser",
                          "getAudienceUserListForPublisherLal", "getAudienceUserListForAdvertiserLal",
                          "getAudiencesForPublisher", "getAudiencesForAdvertiser", "ingestAudiencesReport",
                          "retrieveModelQualityReport", "runCreateAudienceUserList", "runCreateAudienceUserListLal",
                          "estimateAudienceSizeForAdvertiser", "estimateAudienceSizeForPublisher",
                          "estimateAudienceSizeForAdvertiserLal", "estimateAudienceSizeForPublisherLal",
                          "getDataAttributes", "pythonEnvReport"}) {
        kinds += (kinds.empty() ? "`" : ", `") + std::string(k) + "`";
    }
    const Cases refusals = {
        {R"({"RetrieveDataRoom":[""]})", "unknown variant `RetrieveDataRoom`, expected one of " + kinds + " at line 1 column 19"},
        {R"("retrieveDataRoom")", "invalid type: unit variant, expected struct variant"},
        {"{}", "expected value at line 1 column 2"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {R"({"retrieveDataRoom":[""],"computeInsights":["",""]})", "expected value at line 1 column 24"},
        {R"({"retrieveDataRoom":[""]} x)", "trailing characters at line 1 column 27"},
        {R"({"computeInsights":{}})", "missing field `dataRoomIdHex` at line 1 column 21"},
        {R"({"publishAudiencesDataset":{"dataRoomIdHex":"","scopeIdHex":""}})", "missing field `datasetHashHex` at line 1 column 63"},
        {R"({"computeInsights":{"scopeIdHex":"","scopeIdHex":""}})", "duplicate field `scopeIdHex` at line 1 column 48"},
        {R"({"computeInsights":[""]})", "invalid length 1, expected struct variant AbMediaRequest::ComputeInsights with 2 elements at line 1 column 23"},
        {R"({"retrieveDataRoom":[]})", "invalid length 0, expected struct variant AbMediaRequest::RetrieveDataRoom with 1 element at line 1 column 22"},
        {R"({"computeInsights":["","",""]})", "trailing characters at line 1 column 27"},
        {R"({"computeInsights":5})", "invalid type: integer `5`, expected struct variant AbMediaRequest::ComputeInsights at line 1 column 20"},
        {R"({"computeInsights":["",5]})", "invalid type: integer `5`, expected a string at line 1 column 24"},
        {R"({"getAudienceUserListForPublisher":["","",null]})",
         "invalid type: null, expected struct RequestedAudiencePayload at line 1 column 46"},
        {R"({"getAudienceUserListForPublisher":["","",{"target_ref":"a","audiences":{}}]})",
         "invalid type: map, expected a sequence at line 1 column 72"},
        {R"({"getAudienceUserListForPublisherLal":{"dataRoomIdHex":"","scopeIdHex":"","generateAudience":)" + PAYLOAD + "}}",
         "missing field `lalAudience` at line 1 column 127"},
        {R"({"publishDataRoom":[{},"true",false]})", "expected value at line 1 column 22"},
    };
    for (const auto& [text, error] : refusals) EXPECT_EQ(read_error(text), error) << text;
    EXPECT_TRUE(read_error(R"({"publishDataRoom":[)" + room("v1") + R"(,"true",false]})")
                    .starts_with(R"(invalid type: string "true", expected a boolean at line 1 column )"));
}

// Arrays and objects nest 128 deep where they are read; the values of unknown members are
// skipped at any depth.
TEST(AbMediaRequest, Nesting) {
    const auto computation_nested = [](int arrays) {
        return R"({"publishDataRoom":{"showOrganizationLogo":false,"requirePassword":false,"dataRoom":)"
               R"({"v0":{"features":[],"consumes":{"optional":[]},"compute":)" +
               std::string(arrays, '[') + std::string(arrays, ']') + "}}}}";
    };
    EXPECT_EQ(read_error(computation_nested(124)), "ok");
    EXPECT_TRUE(read_error(computation_nested(125)).starts_with("recursion limit exceeded at line 1 column ")) << read_error(computation_nested(125));
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    EXPECT_EQ(read_error(R"({"retrieveDataRoom":{"dataRoomIdHex":"","x":)" + deep + "}}"), "ok");
}

TEST(AbMediaRequest, Kinds) {
    // Computations: the node each runs and the audience payloads it carries.
    const std::string ids = R"("dataRoomIdHex":"0A0b","scopeIdHex":"ff")";
    const std::string generate = R"(,"generateAudience":)" + PAYLOAD;
    const std::string lal = generate + R"(,"lalAudience":{"target_ref":"b","audiences":[]})";
    const std::vector<std::tuple<std::string, std::string, std::string>> computations = {
        {"computeInsights", "", "compute_insights"},
        {"getMatchingValidationReport", "", "matching_validation_report"},
        {"getSegmentsValidationReport", "", "segments_validation_report"},
        {"getDemographicsValidationReport", "", "demographics_validation_report"},
        {"getAudiencesValidationReport", "", "audiences_validation_report"},
        {"getLookalikeAudienceStatistics", generate, "get_lookalike_audience_statistics_id"},
        {"computeOverlapStatistics", "", "compute_overlap_statistics"},
        {"getAudienceUserListForPublisher", generate, "get_audience_user_list_for_publisher"},
        {"getAudienceUserListForAdvertiser", generate, "get_audience_user_list_for_advertiser"},
        {"getAudienceUserListForPublisherLal", lal, "get_audience_user_list_for_publisher_lal"},
        {"getAudienceUserListForAdvertiserLal", lal, "get_audience_user_list_for_advertiser_lal"},
        {"getAudiencesForPublisher", "", "get_audiences_for_publisher"},
        {"getAudiencesForAdvertiser", "", "get_audiences_for_advertiser"},
        {"ingestAudiencesReport", "", "ingest_audiences_report"},
        {"retrieveModelQualityReport", "", "retrieve_model_quality_report"},
        {"runCreateAudienceUserList", generate, "run_create_audience_user_list"},
        {"runCreateAudienceUserListLal", lal, "run_create_audience_user_list_lal"},
        {"estimateAudienceSizeForAdvertiser", generate, "estimate_audience_size_for_advertiser"},
        {"estimateAudienceSizeForPublisher", generate, "estimate_audience_size_for_publisher"},
        {"estimateAudienceSizeForAdvertiserLal", lal, "estimate_audience_size_for_advertiser_lal"},
        {"estimateAudienceSizeForPublisherLal", lal, "estimate_audience_size_for_publisher_lal"},
        {"getDataAttributes", "", "get_data_attributes"},
        {"pythonEnvReport", "", "zt_media_dav_python_env_report"},
    };
    for (const auto& [kind, members, node] : computations) {
        const std::string text = "{\"" + kind + "\":{" + ids + members + "}}";
        const auto request = compiled(text);
        const auto& execute = std::get<rnx::ExecuteComputeRequest>(request.rnx_request);
        EXPECT_EQ(execute.compute_node_ids, Strings{node}) << kind;
        EXPECT_EQ(execute.data_room_id, (Bytes{0x0a, 0x0b}));
        EXPECT_EQ(execute.scope_id, Bytes{0xff});
        EXPECT_FALSE(execute.is_dry_run);
        EXPECT_TRUE(execute.test_datasets.empty());
        std::map<std::string, Bytes> parameters;
        if (!members.empty()) parameters["generate_audience.json"] = zrc::wire::to_bytes(PAYLOAD);
        if (members == lal) parameters["lal_audience.json"] = zrc::wire::to_bytes(R"({"target_ref":"b","audiences":[]})");
        EXPECT_EQ(execute.parameters, parameters) << kind;
        EXPECT_EQ(rq::compile_serialized(text, EMPTY_USER), rq::compile_serialized(text, EMPTY_USER));
    }
    EXPECT_EQ(PAYLOAD.size(), 33u);

    // Datasets: the leaf each names.
    const std::vector<std::pair<std::string, std::string>> leaves = {
        {"AudiencesDataset", "audiences"}, {"MatchingDataset", "matching"}, {"DemographicsDataset", "demographics"},
        {"SegmentsDataset", "segments"}, {"EmbeddingsDataset", "embeddings"}, {"AudiencesJson", "audiences.json"}};
    for (const auto& [name, leaf] : leaves) {
        const auto published = compiled(R"({"publish)" + name + R"(":["01","02","03","04"]})");
        EXPECT_EQ(std::get<rnx::PublishDatasetRequest>(published.rnx_request),
                  (rnx::PublishDatasetRequest{{0x02}, {0x01}, leaf, {0x03}, {0x04}}));
        const auto withdrawn = compiled(R"({"unpublish)" + name + R"(":["01"]})");
        EXPECT_EQ(std::get<rnx::RemovePublishedDatasetRequest>(withdrawn.rnx_request),
                  (rnx::RemovePublishedDatasetRequest{{0x01}, leaf}));
    }
    EXPECT_EQ(std::get<rnx::RetrieveDataRoomRequest>(compiled(R"({"retrieveDataRoom":["0A0b"]})").rnx_request).data_room_id,
              (Bytes{0x0a, 0x0b}));
    EXPECT_EQ(std::get<rnx::RetrievePublishedDatasetsRequest>(compiled(R"({"retrievePublishedDatasets":[""]})").rnx_request)
                  .data_room_id,
              Bytes{});
    // The user authentication travels as decoded.
    const Bytes user = {0x04, 0x0a, 0x02, 0x0a, 0x00};  // a Pki with an empty certificate chain
    EXPECT_EQ(compiled(R"({"retrieveDataRoom":[""]})", user).user_auth,
              zrc::wire::decode_length_delimited<rnx::UserAuth>(user));
}

TEST(AbMediaRequest, Failures) {
    const Cases cases = {
        {R"({"retrieveDataRoom":["abc"]})", "Odd number of digits"},
        {R"({"retrieveDataRoom":["0g"]})", "Invalid character 'g' at position 1"},
        // Publishing decodes the hash, the room, the key and the scope, in this order.
        {R"({"publishMatchingDataset":["0g","abc","",""]})", "Odd number of digits"},
        {R"({"publishMatchingDataset":["","","","x"]})", "Odd number of digits"},
        {R"({"computeInsights":["","0g"]})", "Invalid character 'g' at position 1"},
        {room_request(document_with_unknown(), false, false), "Unknown media insights computation definition"},
    };
    for (const auto& [text, error] : cases) {
        EXPECT_EQ(compile_error(text), error) << text;
        // The request's own failure comes before a bad user authentication.
        EXPECT_EQ(compile_error(text, Bytes{}), error) << text;
    }
    EXPECT_TRUE(compile_error(R"({"retrieveDataRoom":[""]})", Bytes{}).starts_with("failed to decode Protobuf message: "));
    EXPECT_EQ(compile_error("{"), "EOF while parsing a value at line 1 column 1");
}

// ---- responses ---------------------------------------------------------------------------------

std::string decoded(const std::string& request, const rnx::RnxResponse& response) {
    return zrc::ab_media::response::decompile_serialized(request, zrc::wire::encode_length_delimited(response));
}

std::string decode_error(const std::string& request, const rnx::RnxResponse& response) {
    return error_of([&] { decoded(request, response); });
}

rnx::RnxResponse answer(rnx::rnx_response::RnxResponse arm) { return {std::move(arm)}; }

const std::string COMPUTE_INSIGHTS = R"({"computeInsights":["",""]})";
const std::string RETRIEVE = R"({"retrieveDataRoom":[""]})";
const std::string PUBLISH = room_request(room("v1"), false, false);

TEST(AbMediaResponse, Answers) {
    const std::vector<std::pair<std::string, std::string>> jobs = {
        {COMPUTE_INSIGHTS, R"({"computeInsights":{"computeNodeName":"compute_insights","jobIdHex":"0fa0"}})"},
        {R"({"getDemographicsValidationReport":["",""]})",
         R"({"getDemographicsValidationReport":{"computeNodeName":"demographics_validation_report","jobIdHex":"0fa0"}})"},
        {R"({"getLookalikeAudienceStatistics":["","",)" + PAYLOAD + "]}",
         R"({"getLookalikeAudienceStatistics":{"computeNodeName":"get_lookalike_audience_statistics_id","jobIdHex":"0fa0"}})"},
        {R"({"pythonEnvReport":["",""]})", R"({"pythonEnvReport":{"computeNodeName":"zt_media_dav_python_env_report","jobIdHex":"0fa0"}})"},
    };
    for (const auto& [request, out] : jobs) EXPECT_EQ(decoded(request, answer(rnx::ExecuteComputeResponse{{0x0f, 0xa0}})), out);
    EXPECT_EQ(decoded(R"({"unpublishAudiencesJson":[""]})", answer(rnx::UnpublishDatasetResponse{})), R"({"unpublishAudiencesJson":{}})");
    EXPECT_EQ(decoded(R"({"publishSegmentsDataset":["","","",""]})", answer(rnx::PublishDatasetResponse{})),
              R"({"publishSegmentsDataset":{}})");
    EXPECT_EQ(decoded(PUBLISH, answer(rnx::CreateDataRoomResponse{Bytes{0x01, 0xab}})), R"({"publishDataRoom":{"dataRoomId":"01ab"}})");
    const std::string no_hashes = R"({"retrievePublishedDatasets":{"audiencesDatasetHashHex":null,"matchingDatasetHashHex":null,)"
                                  R"("demographicsDatasetHashHex":null,"segmentsDatasetHashHex":null,"embeddingsDatasetHashHex":null}})";
    EXPECT_EQ(decoded(R"({"retrievePublishedDatasets":[""]})", answer(rnx::RetrievePublishedDatasetsResponse{})), no_hashes);
    rnx::RetrievePublishedDatasetsResponse published;
    published.published_datasets = {{"matching", "u", 1, {0x01}}, {"audiences.json", "u", 2, {0x02}},
                                    {"Segments", "u", 3, {0x03}}, {"embeddings", "u", 4, {0xCD}}, {"matching", "u", 5, {0x0F}}};
    EXPECT_EQ(decoded(R"({"retrievePublishedDatasets":[""]})", answer(published)),
              R"({"retrievePublishedDatasets":{"audiencesDatasetHashHex":null,"matchingDatasetHashHex":"0f",)"
              R"("demographicsDatasetHashHex":null,"segmentsDatasetHashHex":null,"embeddingsDatasetHashHex":"cd"}})");
}

TEST(AbMediaResponse, Refusals) {
    rnx::DataRoomValidationError refusal;
    refusal.message = "m";
    refusal.compute_node_id = "n";
    EXPECT_EQ(decode_error(PUBLISH, answer(rnx::CreateDataRoomResponse{refusal})), "m, compute_node_id: n");
    EXPECT_EQ(decode_error(PUBLISH, answer(rnx::CreateDataRoomResponse{})), "create_data_room_response not set");
    for (const std::string& request : {PUBLISH, COMPUTE_INSIGHTS}) {
        EXPECT_EQ(decode_error(request, answer(std::string("driver says no"))), "driver says no");
    }
    const std::string unexpected = "Unexpected RnxResponse, cannot decompile as AbMediaResponse";
    EXPECT_EQ(decode_error(COMPUTE_INSIGHTS, answer(rnx::CreateDataRoomResponse{Bytes{0x01}})), unexpected);
    EXPECT_EQ(decode_error(R"({"publishAudiencesJson":["","","",""]})", answer(rnx::UnpublishDatasetResponse{})), unexpected);
    EXPECT_EQ(decode_error(R"({"unpublishAudiencesJson":[""]})", answer(rnx::PublishDatasetResponse{})), unexpected);
    const auto raw_error = [](const std::string& request, const Bytes& bytes) {
        return error_of([&] { zrc::ab_media::response::decompile_serialized(request, bytes); });
    };
    EXPECT_EQ(raw_error(RETRIEVE, Bytes{0x00}), "rnx_response not set");
    EXPECT_TRUE(raw_error(RETRIEVE, Bytes{}).starts_with("failed to decode Protobuf message: "));
    EXPECT_EQ(raw_error("{", Bytes{0x00}), "EOF while parsing a value at line 1 column 1");
}

rnx::RnxResponse retrieved(std::optional<dr::DataRoom> data_room, std::optional<std::string> high_level) {
    rnx::RetrieveDataRoomResponse r;
    r.data_room = std::move(data_room);
    if (high_level) r.high_level_representation = zrc::wire::to_bytes(*high_level);
    return answer(std::move(r));
}

TEST(AbMediaResponse, RetrievedRooms) {
    EXPECT_EQ(decode_error(RETRIEVE, retrieved(std::nullopt, std::nullopt)), "data_room not set");
    EXPECT_EQ(decode_error(RETRIEVE, retrieved(dr::DataRoom{}, std::nullopt)),
              "High-level representation not set in DAV, cannot interpret as Media DAV");
    EXPECT_EQ(decode_error(RETRIEVE, retrieved(dr::DataRoom{}, "")), "EOF while parsing a value at line 1 column 0");
    EXPECT_EQ(decode_error(RETRIEVE, retrieved(dr::DataRoom{}, document_with_unknown())),
              "Unknown media insights computation definition");
}

}  // namespace
