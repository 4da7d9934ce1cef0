#pragma once
// The feature names of lookalike media rooms that media insights rooms do not have (the shared
// ones are media::feature_name's), and when a room has them: creation writes a v3 room's feature
// list by its computation version's rules, a legacy room's features are made from its record by
// the legacy rooms' rules, and the compilers test that list, by exact whole-name search.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "zrc/media/features.hpp"

namespace zrc::lookalike_media::shared {

namespace feature_name {

using namespace media::feature_name;

inline constexpr std::string_view AUDIT_LOG_RETRIEVAL = "ENABLE_AUDIT_LOG_RETRIEVAL";
inline constexpr std::string_view DEV_COMPUTATIONS = "ENABLE_DEV_COMPUTATIONS";
// Every room has it; no compiler reads it.
inline constexpr std::string_view GENERATE_INSIGHTS_COMPUTATION = "GENERATE_INSIGHTS_COMPUTATION";

}  // namespace feature_name

// When a room has a feature name: the switches of a creation payload (CreateFields) or of a
// legacy room's record (RoomFields, which has the permission switches only).
enum class When : std::uint8_t {
    always,
    audit_log_retrieval,
    dev_computations,
    rate_limiting,     // on unless the payload switches it off
    model_evaluation,  // the payload has model evaluation settings
    debug,
};

// A version's feature names and their conditions.
template <std::size_t N>
using FeatureRules = media::FeatureRules<When, N>;

// Whether WHEN holds for RECORD, a creation payload or a legacy room's record.
template <class Record>
bool holds(const Record& r, When when) {
    switch (when) {
        case When::always: return true;
        case When::audit_log_retrieval: return r.enableAuditLogRetrieval;
        case When::dev_computations: return r.enableDevComputations;
        case When::rate_limiting:
            if constexpr (requires { r.enableRateLimitingOnPublishDataset; }) {
                return r.enableRateLimitingOnPublishDataset.value_or(true);
            } else {
                return false;  // a legacy record: no rule of the legacy rooms asks
            }
        case When::model_evaluation: return r.modelEvaluation.has_value();
        case When::debug: return r.enableDebugMode;
    }
    return false;
}

}  // namespace zrc::lookalike_media::shared
