#include "zrc/ab_media/shared/records.hpp"

#include "json/schema.hpp"
#include "zrc/media/record_fields.hpp"

namespace zrc::ab_media::shared {

namespace {

// The record of the creation payload's members in a version: "enableDropInvalidRows" only from v2
// on. A missing "modelEvaluation" element ends nothing in the array form: it is left unset and the
// next element is still required.
template <CreateMembers List>
constexpr auto create_record() {
    using C = CreateFields;
    return media::members<C>(
        media::participants<C>(), json::field("dataPartnerEmails", &C::dataPartnerEmails),
        json::field("enableDebugMode", &C::enableDebugMode), json::field("enableInsights", &C::enableInsights),
        json::field("enableLookalikeAudiences", &C::enableLookalikeAudiences),
        json::field("enableRemarketing", &C::enableRemarketing),
        json::field("enableDataPartner", &C::enableDataPartner),
        json::field("enableHideAbsoluteValuesFromInsights", &C::enableHideAbsoluteValuesFromInsights),
        json::field("enableRuleBasedAudiences", &C::enableRuleBasedAudiences),
        media::only_if<List >= CreateMembers::v2>(
            json::field("enableDropInvalidRows", &C::enableDropInvalidRows, json::defaulted)),
        json::field("modelEvaluation", &C::modelEvaluation, json::defaulted),
        json::field("enableRateLimitingOnPublishDataset", &C::enableRateLimitingOnPublishDataset),
        json::field("rateLimitPublishDataWindowSeconds", &C::rateLimitPublishDataWindowSeconds),
        json::field("rateLimitPublishDataNumPerWindow", &C::rateLimitPublishDataNumPerWindow),
        json::field("enableAdvertiserAudienceDownload", &C::enableAdvertiserAudienceDownload), media::enclaves<C>(),
        json::field("matchingIdFormat", &C::matchingIdFormat),
        json::field("hashMatchingIdWith", &C::hashMatchingIdWith));
}

}  // namespace

ZRC_MEDIA_DEFINE_MEMBER_LISTS(CreateMembers, CreateFields, create_record)

ZRC_MEDIA_MEMBER_LIST(CreateMembers, CreateFields, v0)
ZRC_MEDIA_MEMBER_LIST(CreateMembers, CreateFields, v2)

}  // namespace zrc::ab_media::shared
