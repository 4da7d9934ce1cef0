#include "zrc/ab_media/request/request.hpp"

#include <array>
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

namespace kinds = media::request::kinds;
using media::request::kind;

// The kinds in declaration order: their key, what they ask and of which leaf or node.
constexpr auto KINDS = std::to_array<Kind>({
    {kinds::publish_data_room},
    {kinds::retrieve_data_room},
    {kind<"publishAudiencesDataset">(Action::publish_dataset, "audiences")},
    {kind<"unpublishAudiencesDataset">(Action::unpublish_dataset, "audiences")},
    {kind<"publishMatchingDataset">(Action::publish_dataset, "matching")},
    {kind<"unpublishMatchingDataset">(Action::unpublish_dataset, "matching")},
    {kinds::publish_demographics_dataset},
    {kinds::unpublish_demographics_dataset},
    {kinds::publish_segments_dataset},
    {kinds::unpublish_segments_dataset},
    {kinds::publish_embeddings_dataset},
    {kinds::unpublish_embeddings_dataset},
    {kind<"publishAudiencesJson">(Action::publish_dataset, "audiences.json")},
    {kind<"unpublishAudiencesJson">(Action::unpublish_dataset, "audiences.json")},
    {kinds::retrieve_published_datasets},
    {kinds::compute_insights},
    {kind<"getMatchingValidationReport">(Action::execute, "matching"), Node::validation_report},
    {kind<"getSegmentsValidationReport">(Action::execute, "segments"), Node::validation_report},
    {kind<"getDemographicsValidationReport">(Action::execute, "demographics"), Node::validation_report},
    {kind<"getAudiencesValidationReport">(Action::execute, "audiences"), Node::validation_report},
    {kind<"getLookalikeAudienceStatistics">(Action::execute, "get_lookalike_audience_statistics_id")},
    {kinds::compute_overlap_statistics},
    {kind<"getAudienceUserListForPublisher">(Action::execute, "get_audience_user_list_for_publisher")},
    {kinds::get_audience_user_list_for_advertiser},
    {kind<"getAudienceUserListForPublisherLal">(Action::execute, "get_audience_user_list_for_publisher_lal")},
    {kind<"getAudienceUserListForAdvertiserLal">(Action::execute, "get_audience_user_list_for_advertiser_lal")},
    {kinds::get_audiences_for_publisher},
    {kinds::get_audiences_for_advertiser},
    {kinds::ingest_audiences_report},
    {kinds::retrieve_model_quality_report},
    {kind<"runCreateAudienceUserList">(Action::execute, "run_create_audience_user_list")},
    {kind<"runCreateAudienceUserListLal">(Action::execute, "run_create_audience_user_list_lal")},
    {kind<"estimateAudienceSizeForAdvertiser">(Action::execute, "estimate_audience_size_for_advertiser")},
    {kind<"estimateAudienceSizeForPublisher">(Action::execute, "estimate_audience_size_for_publisher")},
    {kind<"estimateAudienceSizeForAdvertiserLal">(Action::execute, "estimate_audience_size_for_advertiser_lal")},
    {kind<"estimateAudienceSizeForPublisherLal">(Action::execute, "estimate_audience_size_for_publisher_lal")},
    {kind<"getDataAttributes">(Action::execute, "get_data_attributes")},
    {kind<"pythonEnvReport">(Action::execute, "zt_media_dav_python"), Node::env_report},
});

}  // namespace

// The member lists of this room's audience kinds.
constexpr auto member_list(const AudienceComputation*) {
    using R = AudienceComputation;
    return media::request::in_scope<R>(json::field("generateAudience", &R::generateAudience));
}
constexpr auto member_list(const LookalikeComputation*) {
    using R = LookalikeComputation;
    return media::request::in_scope<R>(json::field("generateAudience", &R::generateAudience),
                                       json::field("lalAudience", &R::lalAudience));
}

ZRC_JSON_DEFINE(AbMediaRequest, media::request::request_union<AbMediaRequest>("AbMediaRequest", KINDS));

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

// Publishing, fetching and datasets as every media room; the computations by their node, with the
// audiences they carry.
constexpr std::int32_t audience_builder_room = 5;
using MediaCompiler =
    media::request::KindCompiler<data_room::AbMediaDav, audience_builder_room, &data_room::compile, Kind>;
struct Compiler : MediaCompiler {
    using MediaCompiler::operator();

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

// Arrays and objects nest 128 deep, not counting the values of unknown keys.
constexpr json::Nesting NESTING{.levels = 128, .skipped_count = false};

}  // namespace

AbMediaRequest AbMediaRequest::from_json(std::string_view text) {
    return json::from_str<AbMediaRequest>(text, NESTING);
}

wire::Bytes compile_serialized(std::string_view text, std::span<const std::uint8_t> user_auth) {
    return media::request::compile_serialized<AbMediaRequest, Compiler>(text, user_auth, NESTING);
}

}  // namespace zrc::ab_media::request
