#pragma once
// The feature names of Audience Builder rooms that room creation writes from v2 on and the
// compilers test, by exact whole-name search.
#include <string_view>

namespace zrc::ab_media::v2::feature_name {

inline constexpr std::string_view LOOKALIKE_AUDIENCES = "ENABLE_LOOKALIKE_AUDIENCES";
inline constexpr std::string_view INSIGHTS = "ENABLE_INSIGHTS";
inline constexpr std::string_view REMARKETING = "ENABLE_REMARKETING";
inline constexpr std::string_view RATE_LIMITING = "ENABLE_RATE_LIMITING_ON_PUBLISH_DATASET";
inline constexpr std::string_view HIDE_ABSOLUTE_AUDIENCE_SIZES = "ENABLE_HIDE_ABSOLUTE_AUDIENCE_SIZES";
inline constexpr std::string_view MODEL_EVALUATION = "ENABLE_MODEL_PERFORMANCE_EVALUATION";
inline constexpr std::string_view DEBUG_MODE = "ENABLE_DEBUG_MODE";
inline constexpr std::string_view DATA_PARTNER = "ENABLE_DATA_PARTNER";
inline constexpr std::string_view TIMER_REPORT = "ENABLE_TIMER_REPORT";
inline constexpr std::string_view EXCLUDE_SEED_AUDIENCE = "ENABLE_EXCLUDE_SEED_AUDIENCE";
inline constexpr std::string_view ADVERTISER_AUDIENCE_DOWNLOAD = "ENABLE_ADVERTISER_AUDIENCE_DOWNLOAD";
inline constexpr std::string_view RULE_BASED_AUDIENCES = "ENABLE_RULE_BASED_AUDIENCES";
inline constexpr std::string_view DROP_INVALID_ROWS = "ENABLE_DROP_INVALID_ROWS";
inline constexpr std::string_view PUBLISHER_DATASET_VALIDATION = "ENABLE_PUBLISHER_DATASET_VALIDATION";
// Written by the creation of v3 rooms for their validation; no compiler reads it.
inline constexpr std::string_view FIXED_VALIDATION_DROP_DUPLICATES_BUG = "FIXED_VALIDATION_DROP_DUPLICATES_BUG";

}  // namespace zrc::ab_media::v2::feature_name
