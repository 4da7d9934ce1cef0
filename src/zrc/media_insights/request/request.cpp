#include "zrc/media_insights/request/request.hpp"

#include <utility>

#include "json/schema.hpp"
#include "zrc/media/member_lists.hpp"

namespace zrc::media_insights::request {

namespace rnx = kelvo_rnx_driver_api::proto::rnx;
using media::request::audience;
using media::request::computation;
using media::request::dataset;
using media::request::KindCompiler;
using media::request::room;
using media::request::room_id;
using media::request::with_user_auth;

// A user list of two elements has no reach.
ZRC_JSON_DEFINE(RequestedAudiencePayload, json::record("RequestedAudiencePayload",
    json::field("audience_type", &RequestedAudiencePayload::audience_type),
    json::field("activation_type", &RequestedAudiencePayload::activation_type),
    json::field("reach", &RequestedAudiencePayload::reach, json::defaulted)));

std::string RequestedAudiencePayload::to_json() const { return json::to_string(*this); }

namespace {

// The kinds in declaration order: their key, what they ask and of which node.
constexpr Kind KINDS[] = {
    {"publishDataRoom", Action::publish_room, {}},
    {"retrieveDataRoom", Action::retrieve_room, {}},
    {"publishAdvertiserDataset", Action::publish_dataset, "audiences"},
    {"publishPublisherUsersDataset", Action::publish_dataset, "matching"},
    {"unpublishPublisherUsersDataset", Action::unpublish_dataset, "matching"},
    {"unpublishAdvertiserDataset", Action::unpublish_dataset, "audiences"},
    {"unpublishDemographicsDataset", Action::unpublish_dataset, "demographics"},
    {"unpublishEmbeddingsDataset", Action::unpublish_dataset, "embeddings"},
    {"unpublishSegmentsDataset", Action::unpublish_dataset, "segments"},
    {"retrievePublishedDatasets", Action::list_datasets, {}},
    {"computeInsights", Action::execute, "compute_insights"},
    {"publishDemographicsDataset", Action::publish_dataset, "demographics"},
    {"publishSegmentsDataset", Action::publish_dataset, "segments"},
    {"publishEmbeddingsDataset", Action::publish_dataset, "embeddings"},
    {"publishActivatedAudiencesConfig", Action::publish_dataset, "activated_audiences.json"},
    {"unpublishActivatedAudiencesConfig", Action::unpublish_dataset, "activated_audiences.json"},
    {"computeAvailableAudiences", Action::execute, "compute_available_audiences"},
    {"computeOverlapStatistics", Action::execute, "compute_overlap_statistics"},
    {"getAudienceUserList", Action::execute, "get_audience_user_list"},
    {"getAudienceUserListForAdvertiser", Action::execute, "get_audience_user_list_for_advertiser"},
    {"getAudiencesForPublisher", Action::execute, "get_audiences_for_publisher"},
    {"getAudiencesForAdvertiser", Action::execute, "get_audiences_for_advertiser"},
    {"ingestAudiencesReport", Action::execute, "ingest_audiences_report"},
    {"retrieveModelQualityReport", Action::execute, "retrieve_model_quality_report"},
};
static_assert(std::size(KINDS) == std::variant_size_v<MediaInsightsRequest::variant>);

}  // namespace

ZRC_JSON_DEFINE(MediaInsightsRequest, json::one_key_union("MediaInsightsRequest",
    room<PublishDataRoom>("publishDataRoom", "PublishDataRoom"),
    room_id("retrieveDataRoom", "RetrieveDataRoom"),
    dataset("publishAdvertiserDataset", "PublishAdvertiserDataset"),
    dataset("publishPublisherUsersDataset", "PublishPublisherUsersDataset"),
    room_id("unpublishPublisherUsersDataset", "UnpublishPublisherUsersDataset"),
    room_id("unpublishAdvertiserDataset", "UnpublishAdvertiserDataset"),
    room_id("unpublishDemographicsDataset", "UnpublishDemographicsDataset"),
    room_id("unpublishEmbeddingsDataset", "UnpublishEmbeddingsDataset"),
    room_id("unpublishSegmentsDataset", "UnpublishSegmentsDataset"),
    room_id("retrievePublishedDatasets", "RetrievePublishedDatasets"),
    computation("computeInsights", "ComputeInsights"),
    dataset("publishDemographicsDataset", "PublishDemographicsDataset"),
    dataset("publishSegmentsDataset", "PublishSegmentsDataset"),
    dataset("publishEmbeddingsDataset", "PublishEmbeddingsDataset"),
    dataset("publishActivatedAudiencesConfig", "PublishActivatedAudiencesConfig"),
    room_id("unpublishActivatedAudiencesConfig", "UnpublishActivatedAudiencesConfig"),
    computation("computeAvailableAudiences", "ComputeAvailableAudiences"),
    computation("computeOverlapStatistics", "ComputeOverlapStatistics"),
    audience<AudienceList>("getAudienceUserList", "GetAudienceUserList"),
    audience<AudienceList>("getAudienceUserListForAdvertiser", "GetAudienceUserListForAdvertiser"),
    computation("getAudiencesForPublisher", "GetAudiencesForPublisher"),
    computation("getAudiencesForAdvertiser", "GetAudiencesForAdvertiser"),
    computation("ingestAudiencesReport", "IngestAudiencesReport"),
    computation("retrieveModelQualityReport", "RetrieveModelQualityReport")));

const Kind& kind_of(const MediaInsightsRequest& request) { return KINDS[request.index()]; }

rnx::rnx_request::RnxRequest compile(const MediaInsightsRequest& request) {
    constexpr std::int32_t media_insights_room = 4;
    using Compiler = KindCompiler<data_room::MediaInsightsDav, media_insights_room, &data_room::compile>;
    return std::visit(Compiler{kind_of(request)}, static_cast<const MediaInsightsRequest::variant&>(request));
}

wire::Bytes compile_serialized(std::string_view text, std::span<const std::uint8_t> user_auth) {
    return with_user_auth(compile(versioned::read_or_throw<MediaInsightsRequest>(text)), user_auth);
}

}  // namespace zrc::media_insights::request
