#pragma once
// What a media insights computation version is: a descriptor struct (vN/version.hpp) with
//
//     static constexpr std::string_view key;        // "v1": its key in room documents and payloads
//     static constexpr shared::RecordNames names;   // its records' names in reader errors
//     using Compute = shared::ComputeOf<...>;       // its computation record: a member list
//     using Create = shared::CreateOf<...>;         // its creation payload: a member list
//     static constexpr shared::FeatureRules<N> features;  // the feature names of its new rooms
//     static constexpr v0_shape::Graph graph; // how its rooms compile (v0_shape/graph.hpp)
//
// A later version's tables are the earlier version's with its own changes (insert_after,
// append), so the difference reads in one place. A descriptor includes the one before it and says
// that it comes after it (versioned::Next, below the struct); media_insights/versions.hpp includes
// the newest and lists them all, oldest first: a room upgrades to the version after its own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "json/json.hpp"
#include "messages/data_room/data_room.hpp"
#include "zrc/media/compatibility.hpp"
#include "zrc/media/compiler.hpp"
#include "zrc/media/features.hpp"
#include "zrc/media_insights/v0_shape/graph.hpp"
#include "zrc/media_insights/shared/records.hpp"
#include "zrc/versioned/chain.hpp"

namespace zrc::media_insights::data_room {
struct MediaInsightsDavInner;
}  // namespace zrc::media_insights::data_room

namespace zrc::media_insights::shared {

using DataRoom = kelvo_data_room_api::proto::data_room::DataRoom;
namespace feature_name = media::feature_name;
using media::compatibility::ConsumerRequirements;

// When a feature name is written into a new room.
enum class When : std::uint8_t {
    always,
    lookalike,
    insights,
    retargeting,
    hide_absolute_values,
    rate_limiting,        // on unless the payload switches it off
    model_evaluation,     // the payload has model evaluation settings
    debug,
    data_partner,
    audience_download,    // off unless the payload switches it on
    exclusion_targeting,
};

// A feature name of new rooms and its condition on the creation payload; a version's table of them.
using FeatureRule = media::FeatureRule<When>;
template <std::size_t N>
using FeatureRules = media::FeatureRules<When, N>;
using media::append;
using media::insert_after;

}  // namespace zrc::media_insights::shared
