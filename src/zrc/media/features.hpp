#pragma once
// The feature names of media rooms (media insights first, lookalike media and Audience Builder
// rooms use some of them): room creation writes them into a room's feature list, and the compilers test that list for them, by exact whole-name search.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zrc::media {

// A feature name that creation writes into a new room, and the creation switch it follows. WHEN is
// the room kind's own enumeration of its payload's switches, with a member `always`.
template <class When>
struct FeatureRule {
    std::string_view name;
    When when = When::always;
};

// A version's feature rules, in the order the names are written. A later version's table is the
// earlier one's with its changes (insert_after, append, prepend), so the difference reads in one
// place.
template <class When, std::size_t N>
using FeatureRules = std::array<FeatureRule<When>, N>;

// RULES with ADDED after the rule named AFTER, or at the end when no rule has that name.
template <class When, std::size_t N, std::size_t M>
constexpr FeatureRules<When, N + M> insert_after(const FeatureRules<When, N>& rules, std::string_view after,
                                                 const FeatureRule<When> (&added)[M]) {
    FeatureRules<When, N + M> out{};
    std::size_t j = 0;
    bool inserted = false;
    auto insert = [&] {
        for (const FeatureRule<When>& rule : added) out[j++] = rule;
        inserted = true;
    };
    for (const FeatureRule<When>& rule : rules) {
        out[j++] = rule;
        if (!inserted && rule.name == after) insert();
    }
    if (!inserted) insert();
    return out;
}

template <class When, std::size_t N, std::size_t M>
constexpr FeatureRules<When, N + M> append(const FeatureRules<When, N>& rules, const FeatureRule<When> (&added)[M]) {
    return insert_after(rules, {}, added);
}

template <class When, std::size_t N, std::size_t M>
constexpr FeatureRules<When, N + M> prepend(const FeatureRules<When, N>& rules, const FeatureRule<When> (&added)[M]) {
    FeatureRules<When, N + M> out{};
    std::size_t j = 0;
    for (const FeatureRule<When>& rule : added) out[j++] = rule;
    for (const FeatureRule<When>& rule : rules) out[j++] = rule;
    return out;
}

// The names of RULES (feature rules of one kind) whose switch holds (HOLDS(when)), in their order.
template <class Rules, class Holds>
std::vector<std::string> features_of(const Rules& rules, Holds&& holds) {
    std::vector<std::string> names;
    for (const auto& rule : rules) {
        if (holds(rule.when)) names.emplace_back(rule.name);
    }
    return names;
}

}  // namespace zrc::media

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
