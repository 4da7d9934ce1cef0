#include "zrc/media_insights/shared/records.hpp"

#include "json/schema.hpp"
#include "zrc/media/record_fields.hpp"

namespace zrc::media_insights::shared {

#define ZRC_MI_SWITCHES(T)                                  \
    json::field("enableDebugMode", &T::enableDebugMode),    \
    json::field("enableInsights", &T::enableInsights),      \
    json::field("enableLookalike", &T::enableLookalike),    \
    json::field("enableRetargeting", &T::enableRetargeting)
#define ZRC_MI_RATE_LIMITS(T)                                                                      \
    json::field("modelEvaluation", &T::modelEvaluation),                                           \
    json::field("enableRateLimitingOnPublishDataset", &T::enableRateLimitingOnPublishDataset),     \
    json::field("rateLimitPublishDataWindowSeconds", &T::rateLimitPublishDataWindowSeconds),       \
    json::field("rateLimitPublishDataNumPerWindow", &T::rateLimitPublishDataNumPerWindow)
#define ZRC_MI_CREATE_TAIL(T)                                      \
    ZRC_MEDIA_ENCLAVES(T),                                         \
    json::field("matchingIdFormat", &T::matchingIdFormat),         \
    json::field("hashMatchingIdWith", &T::hashMatchingIdWith)

ZRC_JSON_DEFINE_FIELDS(CreateFieldsV0, json::record("",
    ZRC_MEDIA_PARTICIPANTS(CreateFieldsV0),
    ZRC_MI_SWITCHES(CreateFieldsV0),
    ZRC_MI_RATE_LIMITS(CreateFieldsV0),
    ZRC_MI_CREATE_TAIL(CreateFieldsV0)));

ZRC_JSON_DEFINE_FIELDS(CreateFieldsV1, json::record("",
    ZRC_MEDIA_PARTICIPANTS(CreateFieldsV1),
    ZRC_MI_SWITCHES(CreateFieldsV1),
    json::field("hideAbsoluteValuesFromInsights", &CreateFieldsV1::hideAbsoluteValuesFromInsights),
    ZRC_MI_RATE_LIMITS(CreateFieldsV1),
    ZRC_MI_CREATE_TAIL(CreateFieldsV1)));

ZRC_JSON_DEFINE_FIELDS(CreateFieldsV2, json::record("",
    ZRC_MEDIA_PARTICIPANTS(CreateFieldsV2),
    json::field("dataPartnerEmails", &CreateFieldsV2::dataPartnerEmails),
    ZRC_MI_SWITCHES(CreateFieldsV2),
    json::field("enableDataPartner", &CreateFieldsV2::enableDataPartner),
    json::field("hideAbsoluteValuesFromInsights", &CreateFieldsV2::hideAbsoluteValuesFromInsights),
    ZRC_MI_RATE_LIMITS(CreateFieldsV2),
    json::field("enableAdvertiserAudienceDownload", &CreateFieldsV2::enableAdvertiserAudienceDownload),
    ZRC_MI_CREATE_TAIL(CreateFieldsV2)));

ZRC_JSON_DEFINE_FIELDS(CreateFieldsV3, json::record("",
    ZRC_MEDIA_PARTICIPANTS(CreateFieldsV3),
    json::field("dataPartnerEmails", &CreateFieldsV3::dataPartnerEmails),
    ZRC_MI_SWITCHES(CreateFieldsV3),
    json::field("enableDataPartner", &CreateFieldsV3::enableDataPartner),
    json::field("hideAbsoluteValuesFromInsights", &CreateFieldsV3::hideAbsoluteValuesFromInsights),
    json::field("enableExclusionTargeting", &CreateFieldsV3::enableExclusionTargeting),
    ZRC_MI_RATE_LIMITS(CreateFieldsV3),
    json::field("enableAdvertiserAudienceDownload", &CreateFieldsV3::enableAdvertiserAudienceDownload),
    ZRC_MI_CREATE_TAIL(CreateFieldsV3)));

#undef ZRC_MI_SWITCHES
#undef ZRC_MI_RATE_LIMITS
#undef ZRC_MI_CREATE_TAIL

}  // namespace zrc::media_insights::shared
