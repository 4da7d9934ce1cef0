#include "zrc/ab_media/shared/records.hpp"

#include "json/schema.hpp"
#include "zrc/media/record_fields.hpp"

namespace zrc::ab_media::shared {

// The members before and after "enableDropInvalidRows", the one member the two creation forms do
// not share. A missing "modelEvaluation" element ends nothing in the array form: it is left unset
// and the next element is still required.
#define ZRC_AB_CREATE_HEAD(T)                                                \
    ZRC_MEDIA_PARTICIPANTS(T),                                               \
    json::field("dataPartnerEmails", &T::dataPartnerEmails),                 \
    json::field("enableDebugMode", &T::enableDebugMode),                     \
    json::field("enableInsights", &T::enableInsights),                       \
    json::field("enableLookalikeAudiences", &T::enableLookalikeAudiences),   \
    json::field("enableRemarketing", &T::enableRemarketing),                 \
    json::field("enableDataPartner", &T::enableDataPartner),                 \
    json::field("enableHideAbsoluteValuesFromInsights", &T::enableHideAbsoluteValuesFromInsights), \
    json::field("enableRuleBasedAudiences", &T::enableRuleBasedAudiences)
#define ZRC_AB_CREATE_TAIL(T)                                                                     \
    json::field("modelEvaluation", &T::modelEvaluation, json::defaulted),                         \
    json::field("enableRateLimitingOnPublishDataset", &T::enableRateLimitingOnPublishDataset),    \
    json::field("rateLimitPublishDataWindowSeconds", &T::rateLimitPublishDataWindowSeconds),      \
    json::field("rateLimitPublishDataNumPerWindow", &T::rateLimitPublishDataNumPerWindow),        \
    json::field("enableAdvertiserAudienceDownload", &T::enableAdvertiserAudienceDownload),        \
    ZRC_MEDIA_ENCLAVES(T),                                                                        \
    json::field("matchingIdFormat", &T::matchingIdFormat),                                        \
    json::field("hashMatchingIdWith", &T::hashMatchingIdWith)

ZRC_JSON_DEFINE_FIELDS(CreateFields, json::record("",
    ZRC_AB_CREATE_HEAD(CreateFields),
    ZRC_AB_CREATE_TAIL(CreateFields)));

ZRC_JSON_DEFINE_FIELDS(CreateFieldsDropInvalidRows, json::record("",
    ZRC_AB_CREATE_HEAD(CreateFieldsDropInvalidRows),
    json::field("enableDropInvalidRows", &CreateFieldsDropInvalidRows::enableDropInvalidRows, json::defaulted),
    ZRC_AB_CREATE_TAIL(CreateFieldsDropInvalidRows)));

#undef ZRC_AB_CREATE_HEAD
#undef ZRC_AB_CREATE_TAIL

}  // namespace zrc::ab_media::shared
