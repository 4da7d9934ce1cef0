#pragma once
// The feature names a new media insights room is created with: the switches of the creation
// payload (When, read by holds in shared/create.hpp) and a version's table of rules
// (media::FeatureRules), which a later version writes as the earlier one's with its changes
// (insert_after, append).
#include <cstddef>
#include <cstdint>

#include "zrc/media/features.hpp"

namespace zrc::media_insights::shared {

namespace feature_name = media::feature_name;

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

}  // namespace zrc::media_insights::shared
