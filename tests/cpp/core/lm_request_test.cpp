// Lookalike media requests: the request document, its compilation into driver requests, and the
// decoding of the driver's answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lm_support.hpp"
#include "zrc/lookalike_media/request/request.hpp"
#include "zrc/lookalike_media/response/response.hpp"

namespace {

using namespace lm_test;
namespace rnx = kelvo_rnx_driver_api::proto::rnx;
namespace rq = zrc::lookalike_media::request;
namespace rs = zrc::lookalike_media::response;

const Bytes EMPTY_USER = {0x00};

std::string read_error(const std::string& text) {
    return error_of([&] { rq::LookalikeMediaRequest::from_json(text); });
}

rnx::RnxRequest compiled(const std::string& text, const Bytes& user = EMPTY_USER) {
    return zrc::wire::decode_length_delimited<rnx::RnxRequest>(rq::compile_serialized(text, user));
}

std::string compile_error(const std::string& text, const Bytes& user = EMPTY_USER) {
    return error_of([&] { rq::compile_serialized(text, user); });
}

TEST(LookalikeRequest, Reading) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"retrieveDataRoom":{"x":[{"y":null}],"dataRoomIdHex":"zz"}})", "ok"},
        {R"({"retrieveDataRoom":["ab"]})", "ok"},
        {R"({"getLookalikeAudience":["","",["t",1]]})", "ok"},
        {R"({"retrieveDataRoom":{}})", "missing field `dataRoomIdHex` at line 1 column 22"},
        {R"({"publishAdvertiserDataset":{"dataRoomIdHex":""}})", "missing field `datasetHashHex` at line 1 column 48"},
        {R"({"calculateOverlapBasic":[""]})",
         "invalid length 1, expected struct variant LookalikeMediaRequest::CalculateOverlapBasic with 2 elements at line 1 column 29"},
        {R"({"retrieveDataRoom":null})",
         "invalid type: null, expected struct variant LookalikeMediaRequest::RetrieveDataRoom at line 1 column 24"},
        {R"({"retrieveDataRoom":["ab","cd"]})", "trailing characters at line 1 column 27"},
        {R"({"RetrieveDataRoom":{}})",
         "unknown variant `RetrieveDataRoom`, expected one of `publishDataRoom`, `retrieveDataRoom`, "
         "`publishAdvertiserDataset`, `publishPublisherUsersDataset`, `unpublishPublisherUsersDataset`, "
         "`unpublishAdvertiserDataset`, `unpublishDemographicsDataset`, `unpublishEmbeddingsDataset`, "
         "`unpublishSegmentsDataset`, `retrievePublishedDatasets`, `calculateOverlapBasic`, `calculateOverlapInsights`, "
         "`publishDemographicsDataset`, `publishSegmentsDataset`, `publishEmbeddingsDataset`, "
         "`publishActivatedAudiencesConfig`, `unpublishActivatedAudiencesConfig`, `calculateModelledAudienceInsights`, "
         "`calculateModelledAudienceInsightsView`, `computeAudienceSizes`, `getLookalikeAudience`, "
         "`viewPublishedActivatedAudiences`, `viewActivatedAudiences`, `ingestAudiencesReport`, "
         "`retrieveModelQualityReport` at line 1 column 19"},
        {R"("retrieveDataRoom")", "invalid type: unit variant, expected struct variant"},
        {"{}", "expected value at line 1 column 2"},
        {R"({"retrieveDataRoom":{"dataRoomIdHex":""},"x":1})", "expected value at line 1 column 40"},
        {R"({"retrieveDataRoom":{"dataRoomIdHex":"a","dataRoomIdHex":"a"}})",
         "duplicate field `dataRoomIdHex` at line 1 column 56"},
        {R"({"publishDataRoom":{"dataRoom":{},"showOrganizationLogo":1,"requirePassword":true}})", "expected value"},
        {R"({"publishDataRoom":{"showOrganizationLogo":"true"}})", "invalid type: string \"true\", expected a boolean"},
        {R"({"getLookalikeAudience":{"dataRoomIdHex":"","scopeIdHex":"","requestedAudience":{"audienceType":"t"}}})",
         "missing field `reach`"},
        {R"({"getLookalikeAudience":{"dataRoomIdHex":"","scopeIdHex":"","requestedAudience":["t"]}})",
         "invalid length 1, expected struct RequestedAudiencePayload with 2 elements"},
        {R"({"getLookalikeAudience":{"dataRoomIdHex":"","scopeIdHex":"","requestedAudience":{"audienceType":"t","reach":"1"}}})",
         "invalid type: string \"1\", expected f32"},
        {R"({"retrieveDataRoom":["ab"]} x)", "trailing characters at line 1 column 29"},
    };
    for (const auto& [text, error] : cases) EXPECT_EQ(read_error(text).substr(0, error.size()), error) << text;
}

TEST(LookalikeRequest, DriverRequests) {
    auto retrieve = compiled(R"({"retrieveDataRoom":{"dataRoomIdHex":"0aFF"}})");
    EXPECT_EQ(std::get<rnx::RetrieveDataRoomRequest>(retrieve.rnx_request).data_room_id, (Bytes{0x0a, 0xff}));
    ASSERT_TRUE(retrieve.user_auth);

    const auto publish = compiled(
        R"({"publishActivatedAudiencesConfig":{"dataRoomIdHex":"02","datasetHashHex":"01","encryptionKeyHex":"03","scopeIdHex":"04"}})");
    const auto& dataset = std::get<rnx::PublishDatasetRequest>(publish.rnx_request);
    EXPECT_EQ(dataset.dataset_hash, Bytes{0x01});
    EXPECT_EQ(dataset.data_room_id, Bytes{0x02});
    EXPECT_EQ(dataset.leaf_id, "activated_audiences.json");
    EXPECT_EQ(dataset.encryption_key, Bytes{0x03});
    EXPECT_EQ(dataset.scope_id, Bytes{0x04});

    const auto unpublish = compiled(R"({"unpublishEmbeddingsDataset":{"dataRoomIdHex":"ab","scopeIdHex":"zz"}})");
    EXPECT_EQ(std::get<rnx::UnpublishDatasetRequest>(unpublish.rnx_request).leaf_id, "embeddings");

    const auto overlap = compiled(R"({"calculateOverlapInsights":{"dataRoomIdHex":"ab","scopeIdHex":"cd"}})");
    const auto& execute = std::get<rnx::ExecuteComputeRequest>(overlap.rnx_request);
    EXPECT_EQ(execute.compute_node_ids, Strings{"consentless_overlap_insights"});
    EXPECT_EQ(execute.scope_id, Bytes{0xcd});
    EXPECT_TRUE(execute.parameters.empty());

    const auto audience = compiled(
        R"({"getLookalikeAudience":{"dataRoomIdHex":"","scopeIdHex":"","requestedAudience":{"audienceType":"shoes \"x\"","reach":10}}})");
    const auto& parameters = std::get<rnx::ExecuteComputeRequest>(audience.rnx_request).parameters;
    ASSERT_EQ(parameters.size(), 1U);
    const auto& text = parameters.at("requested_audience.json");
    EXPECT_EQ(std::string(text.begin(), text.end()), R"({"audienceType":"shoes \"x\"","reach":10.0})");
}

TEST(LookalikeRequest, PublishDataRoom) {
    const std::string document = room("v1", {"ENABLE_DEBUG_MODE"});
    const auto request = compiled(R"({"publishDataRoom":{"dataRoom":)" + document +
                                  R"(,"showOrganizationLogo":true,"requirePassword":false}})");
    const auto& create = std::get<rnx::CreateDataRoomRequest>(request.rnx_request);
    EXPECT_EQ(*create.data_room, compile(document));
    const std::string representation(create.high_level_representation->begin(), create.high_level_representation->end());
    EXPECT_EQ(representation, lm::LookalikeMediaDataRoom::from_json(document).to_json());
    EXPECT_EQ(*create.creation_settings, (Bytes{0x04, 0x10, 0x01, 0x20, 0x03}));
    const auto plain = compiled(R"({"publishDataRoom":{"dataRoom":)" + document +
                                R"(,"showOrganizationLogo":false,"requirePassword":false}})");
    EXPECT_EQ(*std::get<rnx::CreateDataRoomRequest>(plain.rnx_request).creation_settings, (Bytes{0x02, 0x20, 0x03}));
}

TEST(LookalikeRequest, CompileErrors) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"retrieveDataRoom":{"dataRoomIdHex":"abc"}})", "Odd number of digits"},
        {R"({"retrieveDataRoom":{"dataRoomIdHex":"0g"}})", "Invalid character 'g' at position 1"},
        {R"({"retrieveDataRoom":{"dataRoomIdHex":"g0"}})", "Invalid character 'g' at position 0"},
        // The hash is decoded first.
        {R"({"publishSegmentsDataset":{"dataRoomIdHex":"zz","datasetHashHex":"a","encryptionKeyHex":"","scopeIdHex":""}})",
         "Odd number of digits"},
        {R"({"publishDataRoom":{"dataRoom":{"v3":{"features":[],"consumes":{"optional":[],"required":[]},"compute":null}},)"
         R"("showOrganizationLogo":true,"requirePassword":true}})",
         "Encountered an unknown compute version that is not known to this version of the compiler"},
    };
    for (const auto& [text, error] : cases) EXPECT_EQ(compile_error(text, {}), error) << text;
    // The user authentication is read last; bytes after it are ignored.
    EXPECT_EQ(compile_error(R"({"retrieveDataRoom":{"dataRoomIdHex":""}})", {}).substr(0, 35),
              "failed to decode Protobuf message: ");
    EXPECT_EQ(compiled(R"({"retrieveDataRoom":{"dataRoomIdHex":""}})", {0x00, 0x07}).rnx_request.index(),
              compiled(R"({"retrieveDataRoom":{"dataRoomIdHex":""}})").rnx_request.index());
}

std::string decode(const std::string& request, const rnx::RnxResponse& response) {
    return rs::decompile_serialized(request, zrc::wire::encode_length_delimited(response));
}

std::string decode_error(const std::string& request, const rnx::RnxResponse& response) {
    return error_of([&] { decode(request, response); });
}

TEST(LookalikeResponse, Answers) {
    const std::string overlap = R"({"calculateOverlapBasic":{"dataRoomIdHex":"","scopeIdHex":""}})";
    const std::string audience =
        R"({"getLookalikeAudience":{"dataRoomIdHex":"","scopeIdHex":"","requestedAudience":["t",1]}})";
    const std::string listed = R"({"retrievePublishedDatasets":{"dataRoomIdHex":""}})";
    const std::string publish = R"({"publishDataRoom":{"dataRoom":{"v3":{"features":[],"consumes":{"optional":[],"required":[]},)"
                                R"("compute":null}},"showOrganizationLogo":true,"requirePassword":true}})";
    const rnx::RnxResponse job{{rnx::ExecuteComputeResponse{{0x01, 0xab}}}};
    EXPECT_EQ(decode(overlap, job), R"({"calculateOverlapBasic":{"computeNodeName":"overlap_basic","jobIdHex":"01ab"}})");
    EXPECT_EQ(decode(audience, job),
              R"({"getLookalikeAudience":{"computeNodeName":"get_lookalike_audience","jobIdHex":"01ab"}})");
    EXPECT_EQ(decode(R"({"publishAdvertiserDataset":["","","",""]})", {{rnx::PublishDatasetResponse{}}}),
              R"({"publishAdvertiserDataset":{}})");
    rnx::RetrievePublishedDatasetsResponse datasets;
    datasets.published_datasets = {{"audiences", "u", 1, {0x01}}, {"activated_audiences.json", "u", 1, {0x02}},
                                   {"audiences", "u", 2, {0x0A}}};
    EXPECT_EQ(decode(listed, {{datasets}}),
              R"({"retrievePublishedDatasets":{"advertiserDatasetHashHex":"0a","publisherDatasetHashHex":null,)"
              R"("demographicsDatasetHashHex":null,"segmentsDatasetHashHex":null,"embeddingsDatasetHashHex":null}})");
    EXPECT_EQ(decode(publish, {{rnx::CreateDataRoomResponse{Bytes{0xBE, 0xEF}}}}),
              R"({"publishDataRoom":{"dataRoomId":"beef"}})");

    rnx::DataRoomValidationError refusal;
    refusal.message = "m";
    refusal.compute_node_id = "n";
    refusal.permission_index = 3;
    const std::vector<std::pair<std::string, std::string>> errors = {
        {decode_error(publish, {{rnx::CreateDataRoomResponse{refusal}}}), "m, compute_node_id: n, permission_index: 3"},
        {decode_error(publish, {{rnx::CreateDataRoomResponse{}}}), "create_data_room_response not set"},
        {decode_error(overlap, {{rnx::RetrieveDataRoomResponse{}}}), "Unexpected RnxResponse, cannot decompile as MediaResponse"},
        {decode_error(R"({"publishAdvertiserDataset":["","","",""]})", {{rnx::UnpublishDatasetResponse{}}}),
         "Unexpected RnxResponse, cannot decompile as MediaResponse"},
        {decode_error(listed, {{std::string("driver says no")}}), "driver says no"},
        {decode_error(listed, {}), "rnx_response not set"},
        {decode_error(R"({"retrieveDataRoom":[""]})", {{rnx::RetrieveDataRoomResponse{}}}), "data_room not set"},
    };
    for (const auto& [got, want] : errors) EXPECT_EQ(got, want);
    EXPECT_EQ(error_of([&] { rs::decompile_serialized(listed, {}); }).substr(0, 35),
              "failed to decode Protobuf message: ");
}

TEST(LookalikeResponse, RetrievedRoomIsVerified) {
    const std::string request = R"({"retrieveDataRoom":{"dataRoomIdHex":"00"}})";
    const std::string document = legacy_room("v2", {{"extra", "1"}});
    const std::string written = lm::LookalikeMediaDataRoom::from_json(document).to_json();
    rnx::RetrieveDataRoomResponse answer;
    answer.data_room = compile(document);
    answer.high_level_representation = Bytes(document.begin(), document.end());
    EXPECT_EQ(decode(request, {{answer}}), R"({"retrieveDataRoom":{"dataRoom":)" + written + "}}");

    answer.data_room->name = "Another";
    const std::string failed = decode_error(request, {{answer}});
    EXPECT_EQ(failed.substr(0, 89),
              "The recompiled Media DAV representation did not reproduce, verification failed\nGot:\nDataR");
    EXPECT_NE(failed.find("\nRecompiled:\n"), std::string::npos);
    answer.high_level_representation.reset();
    EXPECT_EQ(decode_error(request, {{answer}}), "High-level representation not set in DAV, cannot interpret as Media DAV");
}

}  // namespace
