#pragma once
// The media insights room document, {"v0": {"features": [...], "consumes": {...}, "compute":
// {"v2": {...}}}}, and the front end's operations on it: create a room from a creation payload,
// compile it by the version of its computation, report its features and requirements, upgrade
// its computation to the newest version. The front end holds no compiler logic: the versions do
// (media_insights/versions.hpp).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/json.hpp"
#include "messages/data_room/data_room.hpp"
#include "messages/rnx/rnx.hpp"
#include "zrc/media/compatibility.hpp"
#include "zrc/media_insights/versions.hpp"

namespace zrc::media_insights::data_room {

// A computation of a known version: {"v1": record}.
struct MediaInsightsCompute : versioned::Document<Versions, ComputeOf, "MediaInsightsCompute"> {
    using Document::Document;
};

// A computation, or Unknown when the member is well-formed JSON but no computation this build
// reads; Unknown is written as null. A computation of a version whose compiler has not landed is
// refused, not taken for Unknown: writing the room back would lose it.
struct MediaInsightsComputeOrUnknown {
    std::optional<MediaInsightsCompute> known;
    bool operator==(const MediaInsightsComputeOrUnknown&) const = default;
};
ZRC_JSON_TYPE(MediaInsightsComputeOrUnknown);

struct MediaInsightsDavInner {
    std::vector<std::string> features;
    media::compatibility::ConsumerRequirements consumes;
    MediaInsightsComputeOrUnknown compute;
    bool operator==(const MediaInsightsDavInner&) const = default;
};
ZRC_JSON_TYPE(MediaInsightsDavInner);

// A creation payload: {"v2": payload}.
struct CreateMediaInsightsDav : versioned::Document<Versions, CreateOf, "CreateMediaInsightsDav"> {
    using Document::Document;
};

// The room document: {"v0": inner}, the one document version.
struct MediaInsightsDav : std::variant<MediaInsightsDavInner>, versioned::JsonText<MediaInsightsDav> {
    using variant::variant;

    const MediaInsightsDavInner& inner() const { return std::get<0>(*this); }
    MediaInsightsDavInner& inner() { return std::get<0>(*this); }

    // The room of PAYLOAD, built by its version. Throws error::CompileError.
    static MediaInsightsDav create(CreateMediaInsightsDav&& payload);
};
ZRC_JSON_TYPE(MediaInsightsDav);

// The operations of the Python functions; each throws error::CompileError.
std::string create_serialized(std::string_view payload);
wire::Bytes compile_serialized(std::string_view room);
std::vector<std::string> get_features_serialized(std::string_view room);
std::string get_requirements_serialized(std::string_view room);

// ROOM's data room, compiled by the version of its computation. Throws error::CompileError.
kelvo_data_room_api::proto::data_room::DataRoom compile(const MediaInsightsDav& room);

// ROOM with its computation converted version by version to the newest one; features and
// requirements unchanged. Throws error::CompileError for an unknown computation.
MediaInsightsDavInner convert_any_to_latest(MediaInsightsDavInner room);

}  // namespace zrc::media_insights::data_room
