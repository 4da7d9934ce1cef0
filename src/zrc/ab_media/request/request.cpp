#include "zrc/ab_media/request/request.hpp"

#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "json/nesting.hpp"
#include "json/schema.hpp"
#include "wire/message.hpp"
#include "zrc/error/convert.hpp"
#include "zrc/media/member_lists.hpp"
#include "zrc/python_env/python_env.hpp"
#include "zrc/validation/builders.hpp"

namespace zrc::ab_media::request {

namespace rnx = kelvo_rnx_driver_api::proto::rnx;

namespace {

// The kinds in declaration order: their key, what they ask and of which node.
constexpr Kind KINDS[] = {
    {"publishDataRoom", Action::publish_room, {}},
    {"retrieveDataRoom", Action::retrieve_room, {}},
    {"publishAudiencesDataset", Action::publish_dataset, "audiences"},
    {"unpublishAudiencesDataset", Action::unpublish_dataset, "audiences"},
    {"publishMatchingDataset", Action::publish_dataset, "matching"},
    {"unpublishMatchingDataset", Action::unpublish_dataset, "matching"},
    {"publishDemographicsDataset", Action::publish_dataset, "demographics"},
    {"unpublishDemographicsDataset", Action::unpublish_dataset, "demographics"},
    {"publishSegmentsDataset", Action::publish_dataset, "segments"},
    {"unpublishSegmentsDataset", Action::unpublish_dataset, "segments"},
    {"publishEmbeddingsDataset", Action::publish_dataset, "embeddings"},
    {"unpublishEmbeddingsDataset", Action::unpublish_dataset, "embeddings"},
    {"publishAudiencesJson", Action::publish_dataset, "audiences.json"},
    {"unpublishAudiencesJson", Action::unpublish_dataset, "audiences.json"},
    {"retrievePublishedDatasets", Action::list_datasets, {}},
    {"computeInsights", Action::execute, "compute_insights"},
    {"getMatchingValidationReport", Action::execute, "matching", Node::validation_report},
    {"getSegmentsValidationReport", Action::execute, "segments", Node::validation_report},
    {"getDemographicsValidationReport", Action::execute, "demographics", Node::validation_report},
    {"getAudiencesValidationReport", Action::execute, "audiences", Node::validation_report},
    {"getLookalikeAudienceStatistics", Action::execute, "get_lookalike_audience_statistics_id"},
    {"computeOverlapStatistics", Action::execute, "compute_overlap_statistics"},
    {"getAudienceUserListForPublisher", Action::execute, "get_audience_user_list_for_publisher"},
    {"getAudienceUserListForAdvertiser", Action::execute, "get_audience_user_list_for_advertiser"},
    {"getAudienceUserListForPublisherLal", Action::execute, "get_audience_user_list_for_publisher_lal"},
    {"getAudienceUserListForAdvertiserLal", Action::execute, "get_audience_user_list_for_advertiser_lal"},
    {"getAudiencesForPublisher", Action::execute, "get_audiences_for_publisher"},
    {"getAudiencesForAdvertiser", Action::execute, "get_audiences_for_advertiser"},
    {"ingestAudiencesReport", Action::execute, "ingest_audiences_report"},
    {"retrieveModelQualityReport", Action::execute, "retrieve_model_quality_report"},
    {"runCreateAudienceUserList", Action::execute, "run_create_audience_user_list"},
    {"runCreateAudienceUserListLal", Action::execute, "run_create_audience_user_list_lal"},
    {"estimateAudienceSizeForAdvertiser", Action::execute, "estimate_audience_size_for_advertiser"},
    {"estimateAudienceSizeForPublisher", Action::execute, "estimate_audience_size_for_publisher"},
    {"estimateAudienceSizeForAdvertiserLal", Action::execute, "estimate_audience_size_for_advertiser_lal"},
    {"estimateAudienceSizeForPublisherLal", Action::execute, "estimate_audience_size_for_publisher_lal"},
    {"getDataAttributes", Action::execute, "get_data_attributes"},
    {"pythonEnvReport", Action::execute, "zt_media_dav_python", Node::env_report},
};
static_assert(std::size(KINDS) == std::variant_size_v<AbMediaRequest::variant>);

using media::request::computation;
using media::request::dataset;
using media::request::room;
using media::request::room_id;

// The kinds of this room with audiences; each named in errors by its key capitalised.
constexpr auto audience(std::string_view key, std::string_view name) {
    return json::struct_variant(key, json::field("dataRoomIdHex", &AudienceComputation::dataRoomIdHex),
                                json::field("scopeIdHex", &AudienceComputation::scopeIdHex),
                                json::field("generateAudience", &AudienceComputation::generateAudience))
        .named(name);
}
constexpr auto lookalike(std::string_view key, std::string_view name) {
    return json::struct_variant(key, json::field("dataRoomIdHex", &LookalikeComputation::dataRoomIdHex),
                                json::field("scopeIdHex", &LookalikeComputation::scopeIdHex),
                                json::field("generateAudience", &LookalikeComputation::generateAudience),
                                json::field("lalAudience", &LookalikeComputation::lalAudience))
        .named(name);
}

}  // namespace

ZRC_JSON_DEFINE(AbMediaRequest, json::one_key_union("AbMediaRequest",
    room<PublishDataRoom>("publishDataRoom", "PublishDataRoom"),
    room_id("retrieveDataRoom", "RetrieveDataRoom"),
    dataset("publishAudiencesDataset", "PublishAudiencesDataset"),
    room_id("unpublishAudiencesDataset", "UnpublishAudiencesDataset"),
    dataset("publishMatchingDataset", "PublishMatchingDataset"),
    room_id("unpublishMatchingDataset", "UnpublishMatchingDataset"),
    dataset("publishDemographicsDataset", "PublishDemographicsDataset"),
    room_id("unpublishDemographicsDataset", "UnpublishDemographicsDataset"),
    dataset("publishSegmentsDataset", "PublishSegmentsDataset"),
    room_id("unpublishSegmentsDataset", "UnpublishSegmentsDataset"),
    dataset("publishEmbeddingsDataset", "PublishEmbeddingsDataset"),
    room_id("unpublishEmbeddingsDataset", "UnpublishEmbeddingsDataset"),
    dataset("publishAudiencesJson", "PublishAudiencesJson"),
    room_id("unpublishAudiencesJson", "UnpublishAudiencesJson"),
    room_id("retrievePublishedDatasets", "RetrievePublishedDatasets"),
    computation("computeInsights", "ComputeInsights"),
    computation("getMatchingValidationReport", "GetMatchingValidationReport"),
    computation("getSegmentsValidationReport", "GetSegmentsValidationReport"),
    computation("getDemographicsValidationReport", "GetDemographicsValidationReport"),
    computation("getAudiencesValidationReport", "GetAudiencesValidationReport"),
    audience("getLookalikeAudienceStatistics", "GetLookalikeAudienceStatistics"),
    computation("computeOverlapStatistics", "ComputeOverlapStatistics"),
    audience("getAudienceUserListForPublisher", "GetAudienceUserListForPublisher"),
    audience("getAudienceUserListForAdvertiser", "GetAudienceUserListForAdvertiser"),
    lookalike("getAudienceUserListForPublisherLal", "GetAudienceUserListForPublisherLal"),
    lookalike("getAudienceUserListForAdvertiserLal", "GetAudienceUserListForAdvertiserLal"),
    computation("getAudiencesForPublisher", "GetAudiencesForPublisher"),
    computation("getAudiencesForAdvertiser", "GetAudiencesForAdvertiser"),
    computation("ingestAudiencesReport", "IngestAudiencesReport"),
    computation("retrieveModelQualityReport", "RetrieveModelQualityReport"),
    audience("runCreateAudienceUserList", "RunCreateAudienceUserList"),
    lookalike("runCreateAudienceUserListLal", "RunCreateAudienceUserListLal"),
    audience("estimateAudienceSizeForAdvertiser", "EstimateAudienceSizeForAdvertiser"),
    audience("estimateAudienceSizeForPublisher", "EstimateAudienceSizeForPublisher"),
    lookalike("estimateAudienceSizeForAdvertiserLal", "EstimateAudienceSizeForAdvertiserLal"),
    lookalike("estimateAudienceSizeForPublisherLal", "EstimateAudienceSizeForPublisherLal"),
    computation("getDataAttributes", "GetDataAttributes"),
    computation("pythonEnvReport", "PythonEnvReport")));

AbMediaRequest AbMediaRequest::from_json(std::string_view text) {
    return json::from_str<AbMediaRequest>(text, json::Nesting{.levels = 128, .skipped_count = false});
}

const Kind& kind_of(const AbMediaRequest& request) { return KINDS[request.index()]; }

std::string compute_node_name(const Kind& kind) {
    switch (kind.node) {
        case Node::validation_report: return validation::v6::get_validation_report_id(kind.target);
        case Node::env_report: return python_env::get_env_report_id(kind.target);
        case Node::target: break;
    }
    return std::string(kind.target);
}

std::string payload_json(const RequestedAudiencePayload& payload) {
    try {
        return json::to_string(payload);
    } catch (const json::Error& e) {
        throw error::from(e);
    }
}

rnx::ExecuteComputeRequest mk_compute_request(std::string_view node, std::string_view data_room_id_hex,
                                              std::string_view scope_id_hex, const RequestedAudiencePayload* generate,
                                              const RequestedAudiencePayload* lal) {
    // The payloads are written before any identifier is decoded: a payload that cannot be
    // written is the failure reported.
    const std::optional<std::string> generate_json = generate ? std::optional(payload_json(*generate)) : std::nullopt;
    const std::optional<std::string> lal_json = lal ? std::optional(payload_json(*lal)) : std::nullopt;
    rnx::ExecuteComputeRequest out = media::request::compile_execution(node, data_room_id_hex, scope_id_hex);
    if (generate_json) out.parameters.emplace("generate_audience.json", wire::to_bytes(*generate_json));
    if (lal_json) out.parameters.emplace("lal_audience.json", wire::to_bytes(*lal_json));
    return out;
}

namespace {

struct Compiler {
    const Kind& kind;

    rnx::rnx_request::RnxRequest operator()(const PublishDataRoom& r) const {
        constexpr std::int32_t audience_builder_room = 5;
        return media::request::publish_request(
            r, audience_builder_room, [](const data_room::AbMediaDav& room) { return data_room::compile(room); });
    }

    rnx::rnx_request::RnxRequest operator()(const DataRoomId& r) const {
        return media::request::compile_room_id(kind.action, kind.target, r);
    }

    rnx::rnx_request::RnxRequest operator()(const Dataset& r) const {
        return media::request::compile_dataset(kind.target, r);
    }

    rnx::rnx_request::RnxRequest operator()(const Computation& r) const {
        return mk_compute_request(compute_node_name(kind), r.dataRoomIdHex, r.scopeIdHex, nullptr, nullptr);
    }

    rnx::rnx_request::RnxRequest operator()(const AudienceComputation& r) const {
        return mk_compute_request(compute_node_name(kind), r.dataRoomIdHex, r.scopeIdHex, &r.generateAudience, nullptr);
    }

    rnx::rnx_request::RnxRequest operator()(const LookalikeComputation& r) const {
        return mk_compute_request(compute_node_name(kind), r.dataRoomIdHex, r.scopeIdHex, &r.generateAudience,
                                  &r.lalAudience);
    }
};

}  // namespace

rnx::rnx_request::RnxRequest compile(const AbMediaRequest& request) {
    return std::visit(Compiler{kind_of(request)}, static_cast<const AbMediaRequest::variant&>(request));
}

wire::Bytes compile_serialized(std::string_view text, std::span<const std::uint8_t> user_auth) {
    AbMediaRequest request;
    try {
        request = AbMediaRequest::from_json(text);
    } catch (const json::Error& e) {
        throw error::from(e);
    }
    return media::request::with_user_auth(compile(request), user_auth);
}

}  // namespace zrc::ab_media::request
