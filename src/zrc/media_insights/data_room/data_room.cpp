#include "zrc/media_insights/data_room/data_room.hpp"

#include <type_traits>
#include <utility>

#include "json/schema.hpp"
#include "wire/message.hpp"
#include "zrc/error/convert.hpp"
#include "zrc/error/error.hpp"
#include "zrc/media/room.hpp"
#include "zrc/versioned/chain.hpp"
#include "zrc/versioned/dispatch.hpp"

namespace zrc::media_insights::data_room {

namespace dr = kelvo_data_room_api::proto::data_room;
using error::CompileError;

void json_read(json::Source& source, MediaInsightsComputeOrUnknown& value) {
    versioned::read_known_or_unknown(source, value.known);
}

void json_write(json::Writer& writer, const MediaInsightsComputeOrUnknown& value) { json_write(writer, value.known); }

ZRC_JSON_DEFINE(MediaInsightsDavInner, json::record("MediaInsightsDavInner",
    json::field("features", &MediaInsightsDavInner::features),
    json::field("consumes", &MediaInsightsDavInner::consumes),
    json::field("compute", &MediaInsightsDavInner::compute)));

ZRC_JSON_DEFINE(MediaInsightsDav, json::one_key_union("MediaInsightsDav", json::newtype("v0")));

MediaInsightsDav MediaInsightsDav::create(CreateMediaInsightsDav&& payload) {
    return versioned::with_version_as<Versions, MediaInsightsDav>(
        payload.index(), [&payload]<class V>(std::type_identity<V>, auto I) {
            auto room = V::create(std::get<I>(std::move(payload)));
            MediaInsightsCompute compute(std::in_place_index<I>, std::move(room.compute));
            return MediaInsightsDav(
                MediaInsightsDavInner{std::move(room.features), std::move(room.consumes), {std::move(compute)}});
        });
}

std::string create_serialized(std::string_view payload) {
    auto request = versioned::read_or_throw<CreateMediaInsightsDav>(payload);
    return versioned::write_or_throw(MediaInsightsDav::create(std::move(request)));
}

namespace {

media::Room compile_room(const MediaInsightsDav& room) {
    const MediaInsightsDavInner& inner = room.inner();
    if (!inner.compute.known) throw CompileError("Unknown media insights computation definition");
    const MediaInsightsCompute& compute = *inner.compute.known;
    return versioned::with_version_as<Versions, media::Room>(
        compute.index(), [&]<class V>(std::type_identity<V>, auto I) {
            return V::compile(std::get<I>(compute), inner.features);
        });
}

}  // namespace

dr::DataRoom compile(const MediaInsightsDav& room) { return compile_room(room); }

wire::Bytes compile_serialized(std::string_view room) {
    return compile_room(versioned::read_or_throw<MediaInsightsDav>(room)).encode();
}

std::vector<std::string> get_features_serialized(std::string_view room) {
    return std::move(versioned::read_or_throw<MediaInsightsDav>(room).inner().features);
}

std::string get_requirements_serialized(std::string_view room) {
    return versioned::write_or_throw(versioned::read_or_throw<MediaInsightsDav>(room).inner().consumes);
}

MediaInsightsDavInner convert_any_to_latest(MediaInsightsDavInner room) {
    if (!room.compute.known) throw CompileError("Cannot convert an unknown compute payload to a next version");
    MediaInsightsCompute& compute = *room.compute.known;
    for (;;) {
        const bool upgraded =
            versioned::with_version<Versions>(compute.index(), [&compute]<class V>(std::type_identity<V>, auto I) {
                // A computation becomes the next version's, until it is the newest's.
                using Next = versioned::After<Versions, V>;
                if constexpr (std::is_void_v<Next>) {
                    return false;
                } else {
                    auto next = V::template upgrade<Next>(std::move(std::get<I>(compute)));
                    compute = MediaInsightsCompute(std::in_place_index<Versions::index_of<Next>()>, std::move(next));
                    return true;
                }
            });
        if (!upgraded) return room;
    }
}

}  // namespace zrc::media_insights::data_room
