#pragma once
// The feature names of lookalike media rooms that media insights rooms do not have; the shared
// ones are media::feature_name's. Creation writes them into a v3 room's feature
// list and the compilers test that list for them, by exact whole-name search.
#include <string_view>

#include "zrc/media/features.hpp"

namespace zrc::lookalike_media::shared::feature_name {

using namespace media::feature_name;

inline constexpr std::string_view AUDIT_LOG_RETRIEVAL = "ENABLE_AUDIT_LOG_RETRIEVAL";
inline constexpr std::string_view DEV_COMPUTATIONS = "ENABLE_DEV_COMPUTATIONS";
// Every room has it; no compiler reads it.
inline constexpr std::string_view GENERATE_INSIGHTS_COMPUTATION = "GENERATE_INSIGHTS_COMPUTATION";

}  // namespace zrc::lookalike_media::shared::feature_name
