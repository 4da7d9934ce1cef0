#pragma once
// What a media insights computation version is: a descriptor struct (vN/version.hpp) with
//
//     static constexpr std::string_view key;        // "v1": its key in room documents and payloads
//     static constexpr shared::RecordNames names;   // its records' names in reader errors
//     using Compute = ...;                          // its computation record
//     using Create = ...;                           // its creation payload
//     using Next = ...;                             // the version its rooms upgrade to, if any
//     static data_room::MediaInsightsDavInner create(Create&& payload);
//     static DataRoom compile(const Compute&, const Features&, const ConsumerRequirements&);
//
// The versions are listed once, in media_insights/versions.hpp.
#include <string_view>

#include "json/json.hpp"
#include "messages/data_room/data_room.hpp"
#include "zrc/media_insights/compatibility/compatibility.hpp"
#include "zrc/media_insights/shared/compiler.hpp"
#include "zrc/media_insights/shared/records.hpp"

namespace zrc::media_insights::data_room {
struct MediaInsightsDavInner;
}  // namespace zrc::media_insights::data_room

namespace zrc::media_insights::shared {

using DataRoom = kelvo_data_room_api::proto::data_room::DataRoom;
using compatibility::ConsumerRequirements;

// A version's record of FIELDS under the version's name for it.
template <class Fields, class Version>
using ComputeOf = json::Named<Fields, Version, &RecordNames::compute>;
template <class Fields, class Version>
using CreateOf = json::Named<Fields, Version, &RecordNames::create>;

}  // namespace zrc::media_insights::shared
