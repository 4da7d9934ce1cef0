#pragma once
// The feature names of media rooms (media insights first, lookalike media and Audience Builder
// rooms use some of them): room creation writes them into a room's feature list, and the compilers test that list for them, by exact whole-name search.
#include <string_view>

namespace zrc::media::feature_name {

inline constexpr std::string_view LOOKALIKE = "ENABLE_LOOKALIKE";
inline constexpr std::string_view INSIGHTS = "ENABLE_INSIGHTS";
inline constexpr std::string_view RETARGETING = "ENABLE_RETARGETING";
inline constexpr std::string_view HIDE_ABSOLUTE_VALUES = "HIDE_ABSOLUTE_VALUES_FROM_INSIGHTS";
inline constexpr std::string_view RATE_LIMITING = "ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET";
inline constexpr std::string_view MODEL_EVALUATION = "ENABLE_MODEL_PERFORMANCE_EVALUATION";
inline constexpr std::string_view DEBUG_MODE = "ENABLE_DEBUG_MODE";
inline constexpr std::string_view DATA_PARTNER = "ENABLE_DATA_PARTNER";
inline constexpr std::string_view TIMER_REPORT = "ENABLE_TIMER_REPORT";
inline constexpr std::string_view NOISY_OUTPUTS = "NOISY_OUTPUTS";
inline constexpr std::string_view EXCLUDE_SEED_AUDIENCE = "ENABLE_EXCLUDE_SEED_AUDIENCE";
inline constexpr std::string_view ADVERTISER_AUDIENCE_DOWNLOAD = "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD";
inline constexpr std::string_view EXCLUSION_TARGETING = "ENABLE_EXCLUSION_TARGETING";
// Written by the creation of later versions for their packages; no compiler reads them.
inline constexpr std::string_view EXTENDED_LAL_QUALITY_STATS = "ENABLE_EXTENDED_LAL_QUALITY_STATS";
inline constexpr std::string_view BATCHED_XGB_TRAINING = "ENABLE_BATCHED_XGB_TRAINING";
inline constexpr std::string_view UPDATED_INSIGHTS_PRIVACY_POLICY = "ENABLE_UPDATED_INSIGHTS_PRIVACY_POLICY";
inline constexpr std::string_view FIXED_SEED_AUDIENCE_SIZE_FILTER_BUG = "FIXED_SEED_AUDIENCE_SIZE_FILTER_BUG";

}  // namespace zrc::media::feature_name
