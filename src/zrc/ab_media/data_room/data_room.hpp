#pragma once
// The Audience Builder room document, {"v0": {"features": [...], "consumes": {...}, "compute":
// {"v1": {...}}}}, and the front end's operations on it: create a room from a creation payload,
// compile it by the version of its computation, report its features and requirements, upgrade
// its computation to the newest version. The front end holds no compiler logic: the versions do
// (ab_media/versions.hpp).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "json/json.hpp"
#include "messages/data_room/data_room.hpp"
#include "zrc/ab_media/versions.hpp"
#include "zrc/media/compatibility.hpp"

namespace zrc::ab_media::data_room {

// A computation of a known version: {"v1": record}.
struct AbMediaCompute : versioned::Document<Versions, ComputeOf, "AbMediaCompute"> {
    using Document::Document;
};

// A computation, or Unknown when the member is well-formed JSON but no computation this build
// reads; Unknown is written as null. A computation of a version whose records have not landed
// is refused, not taken for Unknown: writing the room back would lose it.
struct AbMediaComputeOrUnknown {
    std::optional<AbMediaCompute> known;
    bool operator==(const AbMediaComputeOrUnknown&) const = default;
};
ZRC_JSON_TYPE(AbMediaComputeOrUnknown);

struct AbMediaDavInner {
    std::vector<std::string> features;
    media::compatibility::ConsumerRequirements consumes;
    AbMediaComputeOrUnknown compute;
    bool operator==(const AbMediaDavInner&) const = default;
};
ZRC_JSON_TYPE(AbMediaDavInner);

// A creation payload: {"v1": payload}.
struct CreateAbMediaDav : versioned::Document<Versions, CreateOf, "CreateAbMediaDav"> {
    using Document::Document;
};

// The room document: {"v0": inner}, the one document version.
struct AbMediaDav : std::variant<AbMediaDavInner>, versioned::JsonText<AbMediaDav> {
    using variant::variant;

    const AbMediaDavInner& inner() const { return std::get<0>(*this); }
    AbMediaDavInner& inner() { return std::get<0>(*this); }

    // The room of PAYLOAD, built by its version. Throws error::CompileError.
    static AbMediaDav create(CreateAbMediaDav&& payload);
};
ZRC_JSON_TYPE(AbMediaDav);

// The operations of the Python functions; each throws error::CompileError.
std::string create_serialized(std::string_view payload);
wire::Bytes compile_serialized(std::string_view room);
std::vector<std::string> get_features_serialized(std::string_view room);
std::string get_requirements_serialized(std::string_view room);

// ROOM's data room, compiled by the version of its computation. Throws error::CompileError.
kelvo_data_room_api::proto::data_room::DataRoom compile(const AbMediaDav& room);

// ROOM with its computation at the newest version; features and requirements unchanged.
// Throws error::CompileError for an unknown computation.
AbMediaDav convert_any_to_latest(AbMediaDav room);

// The room document of ROOM, what creation made of a payload of VERSION.
template <class Version>
AbMediaDav room_of(shared::NewRoom<Version> room) {
    AbMediaCompute known(std::in_place_index<Versions::index_of<Version>()>, std::move(room.compute));
    return AbMediaDav(AbMediaDavInner{std::move(room.features), std::move(room.consumes), {std::move(known)}});
}

}  // namespace zrc::ab_media::data_room
