#pragma once
// The feature names of Audience Builder rooms: room creation writes them into a room's feature
// list, and the compilers test that list for them, by exact whole-name search. The names that
// media insights rooms have too are the media layer's.
#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "zrc/media/features.hpp"

namespace zrc::ab_media::shared {

namespace feature_name {
using namespace media::feature_name;

inline constexpr std::string_view LOOKALIKE_AUDIENCES = "ENABLE_LOOKALIKE_AUDIENCES";
inline constexpr std::string_view REMARKETING = "ENABLE_REMARKETING";
inline constexpr std::string_view HIDE_ABSOLUTE_AUDIENCE_SIZES = "ENABLE_HIDE_ABSOLUTE_AUDIENCE_SIZES";
inline constexpr std::string_view RULE_BASED_AUDIENCES = "ENABLE_RULE_BASED_AUDIENCES";
// Written from v2 on, by rooms whose tables are validated; the compilers test only the first.
inline constexpr std::string_view DROP_INVALID_ROWS = "ENABLE_DROP_INVALID_ROWS";
inline constexpr std::string_view PUBLISHER_DATASET_VALIDATION = "ENABLE_PUBLISHER_DATASET_VALIDATION";
inline constexpr std::string_view FIXED_VALIDATION_DROP_DUPLICATES_BUG = "FIXED_VALIDATION_DROP_DUPLICATES_BUG";
inline constexpr std::string_view FIXED_VALIDATION_DROP_DUPLICATES_BUG_PANDAS =
    "FIXED_VALIDATION_DROP_DUPLICATES_BUG_PANDAS";
}  // namespace feature_name

// Whether FEATURES hold an entry equal to FLAG.
inline bool has_feature(std::span<const std::string> features, std::string_view flag) {
    return std::find(features.begin(), features.end(), flag) != features.end();
}

}  // namespace zrc::ab_media::shared
