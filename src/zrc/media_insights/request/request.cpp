#include "zrc/media_insights/request/request.hpp"

#include <utility>

#include "json/schema.hpp"
#include "zrc/media/member_lists.hpp"

namespace zrc::media_insights::request {

using media::request::Action;
using media::request::Kind;
using media::request::KindCompiler;

// A user list of two elements has no reach.
ZRC_JSON_DEFINE(RequestedAudiencePayload, json::record("RequestedAudiencePayload",
    json::field("audience_type", &RequestedAudiencePayload::audience_type),
    json::field("activation_type", &RequestedAudiencePayload::activation_type),
    json::field("reach", &RequestedAudiencePayload::reach, json::defaulted)));

namespace {

namespace kinds = media::request::kinds;
using media::request::kind;

// Publishing compiles the room, a media insights room to the driver (its room kind 4).
constexpr std::int32_t media_insights_room = 4;
using Compiler = KindCompiler<data_room::MediaInsightsDav, media_insights_room, &data_room::compile>;

// The kinds in declaration order: their key, what they ask and of which leaf or node.
constexpr auto KINDS = media::request::table(
    kinds::opening,
    kinds::compute_insights,
    kinds::publish_demographics_dataset,
    kinds::publish_segments_dataset,
    kinds::publish_embeddings_dataset,
    kinds::publish_activated_audiences_config,
    kinds::unpublish_activated_audiences_config,
    kind<"computeAvailableAudiences">(Action::execute, "compute_available_audiences"),
    kinds::compute_overlap_statistics,
    kind<"getAudienceUserList">(Action::execute, "get_audience_user_list"),
    kinds::get_audience_user_list_for_advertiser,
    kinds::get_audiences_for_publisher,
    kinds::get_audiences_for_advertiser,
    kinds::closing);

}  // namespace

ZRC_JSON_DEFINE(MediaInsightsRequest,
                media::request::request_union<MediaInsightsRequest>("MediaInsightsRequest", KINDS));

const Kind& kind_of(const MediaInsightsRequest& request) { return KINDS[request.index()]; }

wire::Bytes compile_serialized(std::string_view text, std::span<const std::uint8_t> user_auth) {
    return media::request::compile_serialized<MediaInsightsRequest, Compiler>(text, user_auth);
}

}  // namespace zrc::media_insights::request
