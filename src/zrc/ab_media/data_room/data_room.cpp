#include "zrc/ab_media/data_room/data_room.hpp"

#include <type_traits>
#include <utility>

#include "json/schema.hpp"
#include "wire/message.hpp"
#include "zrc/error/convert.hpp"
#include "zrc/error/error.hpp"
#include "zrc/media/room.hpp"
#include "zrc/versioned/dispatch.hpp"

namespace zrc::ab_media::data_room {

namespace dr = kelvo_data_room_api::proto::data_room;
using error::CompileError;

void json_read(json::Source& source, AbMediaComputeOrUnknown& value) {
    versioned::read_known_or_unknown(source, value.known);
}

void json_write(json::Writer& writer, const AbMediaComputeOrUnknown& value) { json_write(writer, value.known); }

ZRC_JSON_DEFINE(AbMediaDavInner, json::record("AbMediaDavInner",
    json::field("features", &AbMediaDavInner::features),
    json::field("consumes", &AbMediaDavInner::consumes),
    json::field("compute", &AbMediaDavInner::compute)));

ZRC_JSON_DEFINE(AbMediaDav, json::one_key_union("AbMediaDav", json::newtype("v0")));

AbMediaDav AbMediaDav::create(CreateAbMediaDav&& payload) {
    return versioned::with_version_as<Versions, AbMediaDav>(
        payload.index(), [&payload]<class V>(std::type_identity<V>, auto I) {
            return room_of<V>(V::create(std::get<I>(std::move(payload))));
        });
}

std::string create_serialized(std::string_view payload) {
    auto request = versioned::read_or_throw<CreateAbMediaDav>(payload);
    return versioned::write_or_throw(AbMediaDav::create(std::move(request)));
}

namespace {

media::Room compile_room(const AbMediaDav& room) {
    const AbMediaDavInner& inner = room.inner();
    // The media insights text: callers match it for both room kinds.
    if (!inner.compute.known) throw CompileError("Unknown media insights computation definition");
    const AbMediaCompute& compute = *inner.compute.known;
    return versioned::with_version_as<Versions, media::Room>(
        compute.index(), [&]<class V>(std::type_identity<V>, auto I) {
            return V::compile(std::get<I>(compute), inner.features);
        });
}

}  // namespace

dr::DataRoom compile(const AbMediaDav& room) { return compile_room(room); }

wire::Bytes compile_serialized(std::string_view room) {
    return compile_room(versioned::read_or_throw<AbMediaDav>(room)).encode();
}

std::vector<std::string> get_features_serialized(std::string_view room) {
    return std::move(versioned::read_or_throw<AbMediaDav>(room).inner().features);
}

std::string get_requirements_serialized(std::string_view room) {
    return versioned::write_or_throw(versioned::read_or_throw<AbMediaDav>(room).inner().consumes);
}

AbMediaDav convert_any_to_latest(AbMediaDav room) {
    AbMediaComputeOrUnknown& compute = room.inner().compute;
    if (!compute.known) throw CompileError("Cannot convert an unknown compute payload to a next version");
    // Every version's record has the same members: the upgrade moves them, unchanged, into the
    // newest version's record. A room at or past it stays as it is.
    using Newest = versioned::Newest<Versions>;
    constexpr std::size_t newest = Versions::index_of<Newest>();
    AbMediaCompute& known = *compute.known;
    if (known.index() >= newest) return room;
    versioned::with_version<Versions>(known.index(), [&known]<class V>(std::type_identity<V>, auto I) {
        shared::ComputeFields fields = std::move(std::get<I>(known));
        typename Newest::Compute upgraded;
        static_cast<shared::ComputeFields&>(upgraded) = std::move(fields);
        known = AbMediaCompute(std::in_place_index<newest>, std::move(upgraded));
    });
    return room;
}

}  // namespace zrc::ab_media::data_room
