#include "zrc/ab_media/request/audience_payload.hpp"

#include "json/schema.hpp"

namespace zrc::ab_media::request {

ZRC_JSON_DEFINE(RequestedAudiencePayload,
                json::record("RequestedAudiencePayload",
                             json::field("target_ref", &RequestedAudiencePayload::target_ref),
                             json::field("audiences", &RequestedAudiencePayload::audiences)));

}  // namespace zrc::ab_media::request
