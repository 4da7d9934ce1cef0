#pragma once
// Room creation, shared by the versions: the payload's switches become the room's feature names
// (by the rule table of the version's descriptor, V::features), its analyses and matching ids its
// consumer requirements, the rest its computation record. A later version's table is the earlier
// one's with its changes (append, insert_after, prepend), so the difference reads in one place.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zrc/ab_media/shared/features.hpp"
#include "zrc/ab_media/shared/records.hpp"
#include "zrc/feature/requirement.hpp"
#include "zrc/media/compatibility.hpp"
#include "zrc/media/create.hpp"
#include "zrc/media/features.hpp"

namespace zrc::ab_media::shared {

// The creation switch a feature name follows.
enum class When : std::uint8_t {
    always,
    lookalike_audiences,
    insights,
    remarketing,
    rate_limiting,  // on unless the payload switches it off
    hide_absolute_audience_sizes,
    model_evaluation,  // the payload has model evaluation settings
    debug,
    data_partner,
    audience_download,  // off unless the payload switches it on
    rule_based_audiences,
    drop_invalid_rows,  // "enableDropInvalidRows", true where the payload has it not
};

// A feature name of new rooms and its switch; a version's table of them, in the order written.
using FeatureRule = media::FeatureRule<When>;
template <std::size_t N>
using FeatureRules = media::FeatureRules<When, N>;

// Whether WHEN holds for the creation payload P.
inline bool holds(When when, const CreateFields& p) {
    switch (when) {
        case When::always: return true;
        case When::lookalike_audiences: return p.enableLookalikeAudiences;
        case When::insights: return p.enableInsights;
        case When::remarketing: return p.enableRemarketing;
        case When::rate_limiting: return p.enableRateLimitingOnPublishDataset.value_or(true);
        case When::hide_absolute_audience_sizes: return p.enableHideAbsoluteValuesFromInsights;
        case When::model_evaluation: return p.modelEvaluation.has_value();
        case When::debug: return p.enableDebugMode;
        case When::data_partner: return p.enableDataPartner;
        case When::audience_download: return p.enableAdvertiserAudienceDownload.value_or(false);
        case When::rule_based_audiences: return p.enableRuleBasedAudiences;
        case When::drop_invalid_rows: return p.enableDropInvalidRows;
    }
    return false;
}

// What creation makes of a payload of the version V, which the front end puts into a room
// document: its computation record, its features and its consumer requirements.
template <class V>
struct NewRoom {
    typename V::Compute compute;
    std::vector<std::string> features;
    media::compatibility::ConsumerRequirements consumes;
};

// The new room of a payload of V: the features, then the requirements (as media insights rooms
// have them; rooms whose tables are validated also support dropping invalid rows), then the
// computation record. Throws error::CompileError.
template <class V>
NewRoom<V> create(typename V::Create p) {
    auto features = media::features_of(V::features, [&p](When when) { return holds(when, p); });
    auto consumes = media::consumer_requirements(p.enableInsights, p.enableLookalikeAudiences, p.matchingIdFormat,
                                                 p.hashMatchingIdWith);
    if constexpr (V::creation.validated_tables) {
        consumes.optional.insert(consumes.optional.begin(), feature::RequirementFlag::from_supported("DROP_INVALID_ROWS"));
    }
    return {media::compute_of<typename V::Compute>(std::move(p)), std::move(features), std::move(consumes)};
}

}  // namespace zrc::ab_media::shared
