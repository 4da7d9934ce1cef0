#include "zrc/lookalike_media/compiler/request.hpp"

#include <utility>

#include "json/schema.hpp"
#include "wire/message.hpp"
#include "zrc/error/convert.hpp"
#include "zrc/media/member_lists.hpp"
#include "zrc/versioned/dispatch.hpp"

namespace zrc::lookalike_media::compiler {

namespace rnx = kelvo_rnx_driver_api::proto::rnx;

ZRC_JSON_DEFINE(RequestedAudiencePayload, json::record("RequestedAudiencePayload",
    json::field("audienceType", &RequestedAudiencePayload::audienceType),
    json::field("reach", &RequestedAudiencePayload::reach)));

std::string RequestedAudiencePayload::to_json() const { return json::to_string(*this); }

namespace {

// The kinds in declaration order: their key, what they ask and of which leaf or node.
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
    {"calculateOverlapBasic", Action::execute, "overlap_basic"},
    {"calculateOverlapInsights", Action::execute, "consentless_overlap_insights"},
    {"publishDemographicsDataset", Action::publish_dataset, "demographics"},
    {"publishSegmentsDataset", Action::publish_dataset, "segments"},
    {"publishEmbeddingsDataset", Action::publish_dataset, "embeddings"},
    {"publishActivatedAudiencesConfig", Action::publish_dataset, "activated_audiences.json"},
    {"unpublishActivatedAudiencesConfig", Action::unpublish_dataset, "activated_audiences.json"},
    {"calculateModelledAudienceInsights", Action::execute, "modelled_audience_insights"},
    {"calculateModelledAudienceInsightsView", Action::execute, "modelled_audience_insights_view"},
    {"computeAudienceSizes", Action::execute, "compute_audience_sizes"},
    {"getLookalikeAudience", Action::execute, "get_lookalike_audience"},
    {"viewPublishedActivatedAudiences", Action::execute, "view_published_activated_audiences"},
    {"viewActivatedAudiences", Action::execute, "view_activated_audiences"},
    {"ingestAudiencesReport", Action::execute, "ingest_audiences_report"},
    {"retrieveModelQualityReport", Action::execute, "retrieve_model_quality_report"},
};
static_assert(std::size(KINDS) == std::variant_size_v<LookalikeMediaRequest::variant>);

// Each kind's member list, under the kind's key; its name in errors is the key capitalised.
using media::request::audience;
using media::request::computation;
using media::request::dataset;
using media::request::room;
using media::request::room_id;

}  // namespace

ZRC_JSON_DEFINE(LookalikeMediaRequest, json::one_key_union("LookalikeMediaRequest",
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
    computation("calculateOverlapBasic", "CalculateOverlapBasic"),
    computation("calculateOverlapInsights", "CalculateOverlapInsights"),
    dataset("publishDemographicsDataset", "PublishDemographicsDataset"),
    dataset("publishSegmentsDataset", "PublishSegmentsDataset"),
    dataset("publishEmbeddingsDataset", "PublishEmbeddingsDataset"),
    dataset("publishActivatedAudiencesConfig", "PublishActivatedAudiencesConfig"),
    room_id("unpublishActivatedAudiencesConfig", "UnpublishActivatedAudiencesConfig"),
    computation("calculateModelledAudienceInsights", "CalculateModelledAudienceInsights"),
    computation("calculateModelledAudienceInsightsView", "CalculateModelledAudienceInsightsView"),
    computation("computeAudienceSizes", "ComputeAudienceSizes"),
    audience<LookalikeAudience>("getLookalikeAudience", "GetLookalikeAudience"),
    computation("viewPublishedActivatedAudiences", "ViewPublishedActivatedAudiences"),
    computation("viewActivatedAudiences", "ViewActivatedAudiences"),
    computation("ingestAudiencesReport", "IngestAudiencesReport"),
    computation("retrieveModelQualityReport", "RetrieveModelQualityReport")));

const Kind& kind_of(const LookalikeMediaRequest& request) { return KINDS[request.index()]; }

namespace mir = media::request;

rnx::rnx_request::RnxRequest compile_lookalike_media_request(const LookalikeMediaRequest& request) {
    constexpr std::int32_t lookalike_media_room = 3;
    using Compiler =
        mir::KindCompiler<LookalikeMediaDataRoom, lookalike_media_room, &compile_lookalike_media_data_room>;
    return std::visit(Compiler{kind_of(request)}, static_cast<const LookalikeMediaRequest::variant&>(request));
}

wire::Bytes compile_lookalike_media_request_serialized(std::string_view text,
                                                                     std::span<const std::uint8_t> user_auth) {
    return mir::with_user_auth(compile_lookalike_media_request(versioned::read_or_throw<LookalikeMediaRequest>(text)),
                              user_auth);
}

}  // namespace zrc::lookalike_media::compiler
