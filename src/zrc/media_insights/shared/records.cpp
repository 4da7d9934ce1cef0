#include "zrc/media_insights/shared/records.hpp"

#include "json/schema.hpp"
#include "zrc/media/record_fields.hpp"

namespace zrc::media_insights::shared {

namespace {

template <CreateMembers List>
constexpr auto create_record() {
    using C = CreateFields;
    constexpr bool v1 = List >= CreateMembers::v1, v2 = List >= CreateMembers::v2, v3 = List >= CreateMembers::v3;
    const auto switches = std::tuple(json::field("enableDebugMode", &C::enableDebugMode),
                                     json::field("enableInsights", &C::enableInsights),
                                     json::field("enableLookalike", &C::enableLookalike),
                                     json::field("enableRetargeting", &C::enableRetargeting));
    const auto rate_limits = std::tuple(
        json::field("modelEvaluation", &C::modelEvaluation),
        json::field("enableRateLimitingOnPublishDataset", &C::enableRateLimitingOnPublishDataset),
        json::field("rateLimitPublishDataWindowSeconds", &C::rateLimitPublishDataWindowSeconds),
        json::field("rateLimitPublishDataNumPerWindow", &C::rateLimitPublishDataNumPerWindow));
    const auto tail = std::tuple_cat(media::enclaves<C>(),
                                     std::tuple(json::field("matchingIdFormat", &C::matchingIdFormat),
                                                json::field("hashMatchingIdWith", &C::hashMatchingIdWith)));
    using media::only_if;
    return media::members<C>(
        media::participants<C>(), only_if<v2>(json::field("dataPartnerEmails", &C::dataPartnerEmails)), switches,
        only_if<v2>(json::field("enableDataPartner", &C::enableDataPartner)),
        only_if<v1>(json::field("hideAbsoluteValuesFromInsights", &C::hideAbsoluteValuesFromInsights)),
        only_if<v3>(json::field("enableExclusionTargeting", &C::enableExclusionTargeting)), rate_limits,
        only_if<v2>(json::field("enableAdvertiserAudienceDownload", &C::enableAdvertiserAudienceDownload)), tail);
}

}  // namespace

ZRC_MEDIA_DEFINE_MEMBER_LISTS(CreateMembers, CreateFields, create_record)

ZRC_MEDIA_MEMBER_LIST(CreateMembers, CreateFields, v0)
ZRC_MEDIA_MEMBER_LIST(CreateMembers, CreateFields, v1)
ZRC_MEDIA_MEMBER_LIST(CreateMembers, CreateFields, v2)
ZRC_MEDIA_MEMBER_LIST(CreateMembers, CreateFields, v3)

}  // namespace zrc::media_insights::shared
