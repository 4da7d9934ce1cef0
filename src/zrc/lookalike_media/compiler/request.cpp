#include "zrc/lookalike_media/compiler/request.hpp"

#include <utility>

#include "codec/hex.hpp"
#include "json/schema.hpp"
#include "wire/message.hpp"
#include "zrc/error/convert.hpp"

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
constexpr auto room(std::string_view key, std::string_view name) {
    return json::struct_variant(key, json::field("dataRoom", &PublishDataRoom::dataRoom),
                                json::field("showOrganizationLogo", &PublishDataRoom::showOrganizationLogo),
                                json::field("requirePassword", &PublishDataRoom::requirePassword))
        .named(name);
}
constexpr auto room_id(std::string_view key, std::string_view name) {
    return json::struct_variant(key, json::field("dataRoomIdHex", &DataRoomId::dataRoomIdHex)).named(name);
}
constexpr auto dataset(std::string_view key, std::string_view name) {
    return json::struct_variant(key, json::field("dataRoomIdHex", &Dataset::dataRoomIdHex),
                                json::field("datasetHashHex", &Dataset::datasetHashHex),
                                json::field("encryptionKeyHex", &Dataset::encryptionKeyHex),
                                json::field("scopeIdHex", &Dataset::scopeIdHex))
        .named(name);
}
constexpr auto computation(std::string_view key, std::string_view name) {
    return json::struct_variant(key, json::field("dataRoomIdHex", &Computation::dataRoomIdHex),
                                json::field("scopeIdHex", &Computation::scopeIdHex))
        .named(name);
}
constexpr auto lookalike_audience(std::string_view key, std::string_view name) {
    return json::struct_variant(key, json::field("dataRoomIdHex", &LookalikeAudience::dataRoomIdHex),
                                json::field("scopeIdHex", &LookalikeAudience::scopeIdHex),
                                json::field("requestedAudience", &LookalikeAudience::requestedAudience))
        .named(name);
}

}  // namespace

ZRC_JSON_DEFINE(LookalikeMediaRequest, json::one_key_union("LookalikeMediaRequest",
    room("publishDataRoom", "PublishDataRoom"),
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
    lookalike_audience("getLookalikeAudience", "GetLookalikeAudience"),
    computation("viewPublishedActivatedAudiences", "ViewPublishedActivatedAudiences"),
    computation("viewActivatedAudiences", "ViewActivatedAudiences"),
    computation("ingestAudiencesReport", "IngestAudiencesReport"),
    computation("retrieveModelQualityReport", "RetrieveModelQualityReport")));

LookalikeMediaRequest LookalikeMediaRequest::from_json(std::string_view text) {
    return json::from_str<LookalikeMediaRequest>(text);
}

const Kind& kind_of(const LookalikeMediaRequest& request) { return KINDS[request.index()]; }

namespace {

wire::Bytes hex(std::string_view text) {
    try {
        return codec::hex_decode(text);
    } catch (const codec::HexError& e) {
        throw error::from(e);
    }
}

constexpr std::int32_t LOOKALIKE_MEDIA_ROOM_KIND = 3;

struct Compiler {
    const Kind& kind;

    rnx::rnx_request::RnxRequest operator()(const PublishDataRoom& r) const {
        rnx::CreateDataRoomRequest out;
        out.data_room = compile_lookalike_media_data_room(r.dataRoom);
        try {
            out.high_level_representation = wire::to_bytes(r.dataRoom.to_json());
        } catch (const json::Error& e) {
            throw error::from(e);
        }
        out.creation_settings = wire::encode_length_delimited(rnx::CreationRequestSettings{
            .visibility = 0,
            .show_organization_logo = r.showOrganizationLogo,
            .require_password = r.requirePassword,
            .data_room_kind = LOOKALIKE_MEDIA_ROOM_KIND,
        });
        return out;
    }

    rnx::rnx_request::RnxRequest operator()(const DataRoomId& r) const {
        switch (kind.action) {
            case Action::retrieve_room: return rnx::RetrieveDataRoomRequest{hex(r.dataRoomIdHex)};
            case Action::list_datasets: return rnx::RetrievePublishedDatasetsRequest{hex(r.dataRoomIdHex)};
            default: return rnx::UnpublishDatasetRequest{hex(r.dataRoomIdHex), std::string(kind.target)};
        }
    }

    rnx::rnx_request::RnxRequest operator()(const Dataset& r) const {
        // Decoded in this order: the first bad member is the one reported.
        rnx::PublishDatasetRequest out;
        out.dataset_hash = hex(r.datasetHashHex);
        out.data_room_id = hex(r.dataRoomIdHex);
        out.leaf_id = std::string(kind.target);
        out.encryption_key = hex(r.encryptionKeyHex);
        out.scope_id = hex(r.scopeIdHex);
        return out;
    }

    rnx::ExecuteComputeRequest execute(std::string_view data_room_id, std::string_view scope_id) const {
        rnx::ExecuteComputeRequest out;
        out.data_room_id = hex(data_room_id);
        out.compute_node_ids = {std::string(kind.target)};
        out.scope_id = hex(scope_id);
        return out;
    }

    rnx::rnx_request::RnxRequest operator()(const Computation& r) const { return execute(r.dataRoomIdHex, r.scopeIdHex); }

    rnx::rnx_request::RnxRequest operator()(const LookalikeAudience& r) const {
        rnx::ExecuteComputeRequest out = execute(r.dataRoomIdHex, r.scopeIdHex);
        out.parameters.emplace("requested_audience.json", wire::to_bytes(r.requestedAudience.to_json()));
        return out;
    }
};

}  // namespace

rnx::rnx_request::RnxRequest compile_lookalike_media_request(const LookalikeMediaRequest& request) {
    return std::visit(Compiler{kind_of(request)}, static_cast<const LookalikeMediaRequest::variant&>(request));
}

std::vector<std::uint8_t> compile_lookalike_media_request_serialized(std::string_view text,
                                                                     std::span<const std::uint8_t> user_auth) {
    LookalikeMediaRequest request;
    try {
        request = LookalikeMediaRequest::from_json(text);
    } catch (const json::Error& e) {
        throw error::from(e);
    }
    rnx::RnxRequest out;
    out.rnx_request = compile_lookalike_media_request(request);
    try {
        out.user_auth = wire::decode_length_delimited<rnx::UserAuth>(user_auth);
    } catch (const wire::DecodeError& e) {
        throw error::from(e);  // "failed to decode Protobuf message: ..."
    }
    return wire::encode_length_delimited(out);
}

}  // namespace zrc::lookalike_media::compiler
