#include "zrc/lookalike_media/request/request.hpp"

#include <utility>

#include "json/schema.hpp"
#include "zrc/media/member_lists.hpp"

namespace zrc::lookalike_media::request {

using media::request::Action;
using media::request::Kind;
using media::request::KindCompiler;

ZRC_JSON_DEFINE(RequestedAudiencePayload, json::record("RequestedAudiencePayload",
    json::field("audienceType", &RequestedAudiencePayload::audienceType),
    json::field("reach", &RequestedAudiencePayload::reach)));

namespace {

namespace kinds = media::request::kinds;
using media::request::kind;

// Publishing compiles the room, a lookalike media room to the driver (its room kind 3).
constexpr std::int32_t lookalike_media_room = 3;
using Compiler = KindCompiler<data_room::LookalikeMediaDataRoom, lookalike_media_room,
                              &data_room::compile_lookalike_media_data_room>;

// The kinds in declaration order: their key, what they ask and of which leaf or node.
constexpr auto KINDS = media::request::table(
    kinds::opening,
    kind<"calculateOverlapBasic">(Action::execute, "overlap_basic"),
    kind<"calculateOverlapInsights">(Action::execute, "consentless_overlap_insights"),
    kinds::publish_demographics_dataset,
    kinds::publish_segments_dataset,
    kinds::publish_embeddings_dataset,
    kinds::publish_activated_audiences_config,
    kinds::unpublish_activated_audiences_config,
    kind<"calculateModelledAudienceInsights">(Action::execute, "modelled_audience_insights"),
    kind<"calculateModelledAudienceInsightsView">(Action::execute, "modelled_audience_insights_view"),
    kind<"computeAudienceSizes">(Action::execute, "compute_audience_sizes"),
    kind<"getLookalikeAudience">(Action::execute, "get_lookalike_audience"),
    kind<"viewPublishedActivatedAudiences">(Action::execute, "view_published_activated_audiences"),
    kind<"viewActivatedAudiences">(Action::execute, "view_activated_audiences"),
    kinds::closing);

}  // namespace

ZRC_JSON_DEFINE(LookalikeMediaRequest,
                media::request::request_union<LookalikeMediaRequest>("LookalikeMediaRequest", KINDS));

const Kind& kind_of(const LookalikeMediaRequest& request) { return KINDS[request.index()]; }

wire::Bytes compile_serialized(std::string_view text, std::span<const std::uint8_t> user_auth) {
    return media::request::compile_serialized<LookalikeMediaRequest, Compiler>(text, user_auth);
}

}  // namespace zrc::lookalike_media::request
