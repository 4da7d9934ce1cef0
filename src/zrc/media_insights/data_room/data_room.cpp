#include "zrc/media_insights/data_room/data_room.hpp"

#include <type_traits>
#include <utility>

#include "json/schema.hpp"
#include "wire/message.hpp"
#include "zrc/error/convert.hpp"
#include "zrc/error/error.hpp"
#include "zrc/media/room.hpp"
#include "zrc/media_insights/shared/create.hpp"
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
            return MediaInsightsDav(shared::create<V>(std::get<I>(std::move(payload)), V::features));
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
            return v0_shape::compile(std::get<I>(compute), inner.features, V::graph);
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
                // Versions runs oldest to newest: a computation becomes the next version's.
                constexpr std::size_t next_index = decltype(I)::value + 1;
                if constexpr (next_index < Versions::count) {
                    using Next = Versions::At<next_index>;
                    // The next version's list holds every member of this one's.
                    typename Next::Compute next;
                    static_cast<shared::ComputeFields&>(next) = std::move(std::get<I>(compute));
                    compute = MediaInsightsCompute(std::in_place_index<next_index>, std::move(next));
                    return true;
                } else {
                    return false;
                }
            });
        if (!upgraded) return room;
    }
}

}  // namespace zrc::media_insights::data_room
