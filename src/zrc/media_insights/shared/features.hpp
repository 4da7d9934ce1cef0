#pragma once
// The feature names of media insights rooms: room creation writes them into a room's feature
// list, and the compilers test that list for them, by exact whole-name search.
#include <string_view>

namespace zrc::media_insights::shared::feature_name {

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

}  // namespace zrc::media_insights::shared::feature_name
