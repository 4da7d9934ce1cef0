#pragma once
// The feature names that room creation writes from v2 on, beside those of every Audience Builder
// room (shared/features.hpp); of the three, the compilers test the dropping of invalid rows.
#include <string_view>

#include "zrc/ab_media/shared/features.hpp"

namespace zrc::ab_media::v2::feature_name {

using namespace shared::feature_name;

inline constexpr std::string_view DROP_INVALID_ROWS = "ENABLE_DROP_INVALID_ROWS";
inline constexpr std::string_view PUBLISHER_DATASET_VALIDATION = "ENABLE_PUBLISHER_DATASET_VALIDATION";
inline constexpr std::string_view FIXED_VALIDATION_DROP_DUPLICATES_BUG = "FIXED_VALIDATION_DROP_DUPLICATES_BUG";

}  // namespace zrc::ab_media::v2::feature_name
