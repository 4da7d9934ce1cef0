#pragma once
// The request kinds several media room kinds (media insights, lookalike media and Audience
// Builder) have alike, and how a room kind's request union reads: each alternative's member list
// under its kind's key, named in errors by the kind's name. Included by the request readers' .cpp
// only (it instantiates schemas).
#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "json/schema.hpp"
#include "zrc/media/request.hpp"

namespace zrc::media::request {

// The kinds that two or three room kinds share, each room kind placing them in its own order.
namespace kinds {

inline constexpr Kind publish_data_room = kind<"publishDataRoom">(Action::publish_room);
inline constexpr Kind retrieve_data_room = kind<"retrieveDataRoom">(Action::retrieve_room);
inline constexpr Kind retrieve_published_datasets = kind<"retrievePublishedDatasets">(Action::list_datasets);
inline constexpr Kind publish_demographics_dataset =
    kind<"publishDemographicsDataset">(Action::publish_dataset, "demographics");
inline constexpr Kind unpublish_demographics_dataset =
    kind<"unpublishDemographicsDataset">(Action::unpublish_dataset, "demographics");
inline constexpr Kind publish_segments_dataset = kind<"publishSegmentsDataset">(Action::publish_dataset, "segments");
inline constexpr Kind unpublish_segments_dataset =
    kind<"unpublishSegmentsDataset">(Action::unpublish_dataset, "segments");
inline constexpr Kind publish_embeddings_dataset =
    kind<"publishEmbeddingsDataset">(Action::publish_dataset, "embeddings");
inline constexpr Kind unpublish_embeddings_dataset =
    kind<"unpublishEmbeddingsDataset">(Action::unpublish_dataset, "embeddings");
inline constexpr Kind publish_activated_audiences_config =
    kind<"publishActivatedAudiencesConfig">(Action::publish_dataset, "activated_audiences.json");
inline constexpr Kind unpublish_activated_audiences_config =
    kind<"unpublishActivatedAudiencesConfig">(Action::unpublish_dataset, "activated_audiences.json");
inline constexpr Kind compute_insights = kind<"computeInsights">(Action::execute, "compute_insights");
inline constexpr Kind compute_overlap_statistics =
    kind<"computeOverlapStatistics">(Action::execute, "compute_overlap_statistics");
inline constexpr Kind get_audience_user_list_for_advertiser =
    kind<"getAudienceUserListForAdvertiser">(Action::execute, "get_audience_user_list_for_advertiser");
inline constexpr Kind get_audiences_for_publisher =
    kind<"getAudiencesForPublisher">(Action::execute, "get_audiences_for_publisher");
inline constexpr Kind get_audiences_for_advertiser =
    kind<"getAudiencesForAdvertiser">(Action::execute, "get_audiences_for_advertiser");
inline constexpr Kind ingest_audiences_report =
    kind<"ingestAudiencesReport">(Action::execute, "ingest_audiences_report");
inline constexpr Kind retrieve_model_quality_report =
    kind<"retrieveModelQualityReport">(Action::execute, "retrieve_model_quality_report");

// The ten kinds media insights and lookalike requests both open with, in their order.
inline constexpr std::array<Kind, 10> opening = {
    publish_data_room,
    retrieve_data_room,
    kind<"publishAdvertiserDataset">(Action::publish_dataset, "audiences"),
    kind<"publishPublisherUsersDataset">(Action::publish_dataset, "matching"),
    kind<"unpublishPublisherUsersDataset">(Action::unpublish_dataset, "matching"),
    kind<"unpublishAdvertiserDataset">(Action::unpublish_dataset, "audiences"),
    unpublish_demographics_dataset,
    unpublish_embeddings_dataset,
    unpublish_segments_dataset,
    retrieve_published_datasets,
};

// The two they both close with.
inline constexpr std::array<Kind, 2> closing = {ingest_audiences_report, retrieve_model_quality_report};

}  // namespace kinds

namespace detail {
template <class Part> inline constexpr std::size_t count = 1;
template <std::size_t N> inline constexpr std::size_t count<std::array<Kind, N>> = N;
}  // namespace detail

// A room kind's kinds in declaration order, from PARTS: kinds and runs of kinds.
template <class... Parts>
constexpr auto table(const Parts&... parts) {
    std::array<Kind, (detail::count<Parts> + ...)> out{};
    std::size_t i = 0;
    const auto add = [&](const auto& part) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(part)>, Kind>) {
            out[i++] = part;
        } else {
            for (const Kind& k : part) out[i++] = k;
        }
    };
    (add(parts), ...);
    return out;
}

// The members of each member list, as the fields of its record.
template <class Room>
constexpr auto member_list(const PublishRoom<Room>*) {
    using R = PublishRoom<Room>;
    return std::tuple(json::field("dataRoom", &R::dataRoom),
                      json::field("showOrganizationLogo", &R::showOrganizationLogo),
                      json::field("requirePassword", &R::requirePassword));
}
constexpr auto member_list(const DataRoomId*) {
    return std::tuple(json::field("dataRoomIdHex", &DataRoomId::dataRoomIdHex));
}
constexpr auto member_list(const Dataset*) {
    return std::tuple(json::field("dataRoomIdHex", &Dataset::dataRoomIdHex),
                      json::field("datasetHashHex", &Dataset::datasetHashHex),
                      json::field("encryptionKeyHex", &Dataset::encryptionKeyHex),
                      json::field("scopeIdHex", &Dataset::scopeIdHex));
}
// The room and scope a computation of R runs in, then R's other members, FIELDS.
template <class R, class... F>
constexpr auto in_scope(F... fields) {
    return std::tuple(json::field("dataRoomIdHex", &R::dataRoomIdHex), json::field("scopeIdHex", &R::scopeIdHex),
                      fields...);
}
constexpr auto member_list(const Computation*) { return in_scope<Computation>(); }
template <class Payload>
constexpr auto member_list(const AudienceRequest<Payload>*) {
    using R = AudienceRequest<Payload>;
    return in_scope<R>(json::field("requestedAudience", &R::requestedAudience));
}

// The member of a request union for KIND, whose members are an R (member_list of R, a room kind
// declaring its own next to R).
template <class R, class K>
constexpr auto member(const K& kind) {
    return std::apply([&](auto... fields) { return json::struct_variant(kind.key, fields...); },
                      member_list(static_cast<const R*>(nullptr)))
        .named(kind.name);
}

// The schema of the request union U named NAME whose kinds are KINDS, in declaration order.
template <class U, class K, std::size_t N>
constexpr auto request_union(std::string_view name, const std::array<K, N>& kinds) {
    using Variant = typename U::variant;
    static_assert(N == std::variant_size_v<Variant>, "one kind per alternative");
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return json::one_key_union(name, member<std::variant_alternative_t<I, Variant>>(kinds[I])...);
    }(std::make_index_sequence<N>{});
}

}  // namespace zrc::media::request
