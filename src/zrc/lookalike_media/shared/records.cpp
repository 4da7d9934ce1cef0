#include "zrc/lookalike_media/shared/records.hpp"

#include "json/schema.hpp"
#include "zrc/media/record_fields.hpp"

namespace zrc::lookalike_media::shared {

namespace {

template <class C>
constexpr auto matching_id() {
    return std::tuple(json::field("matchingIdFormat", &C::matchingIdFormat),
                      json::field("hashMatchingIdWith", &C::hashMatchingIdWith));
}

template <RoomMembers List>
constexpr auto room_record() {
    using C = RoomFields;
    using media::members;
    using media::participants;
    using media::enclaves;
    if constexpr (List == RoomMembers::legacy) {
        return members<C>(participants<C>(), json::field("enableDownloadByPublisher", &C::enableDownloadByPublisher),
                          json::field("enableDownloadByAdvertiser", &C::enableDownloadByAdvertiser),
                          json::field("enableDownloadByAgency", &C::enableDownloadByAgency),
                          json::field("enableOverlapInsights", &C::enableOverlapInsights),
                          json::field("enableAuditLogRetrieval", &C::enableAuditLogRetrieval),
                          json::field("enableDevComputations", &C::enableDevComputations), enclaves<C>(),
                          matching_id<C>());
    } else {
        constexpr bool v1 = List == RoomMembers::compute_v1;
        // A stored computation's rate limits take their defaults when left out (also at the end of
        // the array form); null is refused.
        return members<C>(
            participants<C>(), media::only_if<v1>(json::field("enableDebugMode", &C::enableDebugMode)),
            matching_id<C>(), media::only_if<v1>(json::field("modelEvaluation", &C::modelEvaluation)), enclaves<C>(),
            json::field("rateLimitPublishDataWindowSeconds", &C::rateLimitPublishDataWindowSeconds, json::defaulted),
            json::field("rateLimitPublishDataNumPerWindow", &C::rateLimitPublishDataNumPerWindow, json::defaulted));
    }
}

template <CreateMembers List>
constexpr auto create_record() {
    using C = CreateFields;
    constexpr bool v1 = List == CreateMembers::v1;
    // The array form may leave out modelEvaluation alone.
    return media::members<C>(
        media::participants<C>(), json::field("enableAuditLogRetrieval", &C::enableAuditLogRetrieval),
        json::field("enableDevComputations", &C::enableDevComputations),
        media::only_if<v1>(json::field("enableDebugMode", &C::enableDebugMode),
                           json::field("modelEvaluation", &C::modelEvaluation, json::defaulted)),
        json::field("enableRateLimitingOnPublishDataset", &C::enableRateLimitingOnPublishDataset),
        json::field("rateLimitPublishDataWindowSeconds", &C::rateLimitPublishDataWindowSeconds),
        json::field("rateLimitPublishDataNumPerWindow", &C::rateLimitPublishDataNumPerWindow), media::enclaves<C>(),
        matching_id<C>());
}

}  // namespace

ZRC_MEDIA_DEFINE_MEMBER_LISTS(RoomMembers, RoomFields, room_record)

ZRC_MEDIA_DEFINE_MEMBER_LISTS(CreateMembers, CreateFields, create_record)
ZRC_MEDIA_MEMBER_LIST(RoomMembers, RoomFields, legacy)
ZRC_MEDIA_MEMBER_LIST(RoomMembers, RoomFields, compute_v0)
ZRC_MEDIA_MEMBER_LIST(RoomMembers, RoomFields, compute_v1)
ZRC_MEDIA_MEMBER_LIST(CreateMembers, CreateFields, v0)
ZRC_MEDIA_MEMBER_LIST(CreateMembers, CreateFields, v1)


}  // namespace zrc::lookalike_media::shared
