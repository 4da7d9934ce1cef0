#pragma once
// Room creation, shared by the versions: the payload's switches become the room's feature names,
// its analyses and matching ids its consumer requirements, the rest its computation record.
#include <string>
#include <utility>
#include <vector>

#include "zrc/ab_media/data_room/data_room.hpp"
#include "zrc/ab_media/shared/features.hpp"
#include "zrc/ab_media/shared/records.hpp"
#include "zrc/feature/requirement.hpp"
#include "zrc/media/compatibility.hpp"
#include "zrc/media/create.hpp"

namespace zrc::ab_media::shared {

// The features every room has, in this order. Rate limiting is on unless the payload switches
// it off; audience download is off unless the payload switches it on.
template <class Payload>
std::vector<std::string> features_v0(const Payload& p) {
    namespace fn = feature_name;
    const std::pair<std::string_view, bool> rules[] = {
        {fn::LOOKALIKE_AUDIENCES, p.enableLookalikeAudiences},
        {fn::INSIGHTS, p.enableInsights},
        {fn::REMARKETING, p.enableRemarketing},
        {fn::RATE_LIMITING, p.enableRateLimitingOnPublishDataset.value_or(true)},
        {fn::HIDE_ABSOLUTE_AUDIENCE_SIZES, p.enableHideAbsoluteValuesFromInsights},
        {fn::MODEL_PERFORMANCE_EVALUATION, p.modelEvaluation.has_value()},
        {fn::DEBUG_MODE, p.enableDebugMode},
        {fn::DATA_PARTNER, p.enableDataPartner},
        {fn::TIMER_REPORT, true},
        {fn::EXCLUDE_SEED_AUDIENCE, true},
        {fn::ADVERTISER_AUDIENCE_DOWNLOAD, p.enableAdvertiserAudienceDownload.value_or(false)},
        {fn::RULE_BASED_AUDIENCES, p.enableRuleBasedAudiences},
    };
    std::vector<std::string> features;
    for (const auto& [name, on] : rules) {
        if (on) features.emplace_back(name);
    }
    return features;
}

// The room's consumer requirements, as media insights rooms have them: the datasets every room
// may use, and the tree of those it needs (matching data in the room's id format, segments for
// insights, segments or embeddings for lookalike audiences). Throws error::CompileError.
template <class Payload>
media::compatibility::ConsumerRequirements consumer_requirements(const Payload& p) {
    return media::consumer_requirements(p.enableInsights, p.enableLookalikeAudiences, p.matchingIdFormat, p.hashMatchingIdWith);
}

// The room of a payload as VERSION's: the features, then the requirements, then the computation
// record, as the version's creation switches have them.
template <class Version>
data_room::AbMediaDav create(typename Version::Create p) {
    namespace fn = feature_name;
    constexpr Creation creation = Version::creation;
    auto features = features_v0(p);
    auto consumes = consumer_requirements(p);
    if constexpr (creation.validated_tables) {
        if (p.enableDropInvalidRows) features.emplace_back(fn::DROP_INVALID_ROWS);
        features.emplace_back(fn::PUBLISHER_DATASET_VALIDATION);
        if (creation.fixed_drop_duplicates) features.emplace_back(fn::FIXED_VALIDATION_DROP_DUPLICATES_BUG);
        if (creation.fixed_pandas_duplicates) features.emplace_back(fn::FIXED_VALIDATION_DROP_DUPLICATES_BUG_PANDAS);
        consumes.optional.insert(consumes.optional.begin(),
                                 feature::RequirementFlag::from_supported("DROP_INVALID_ROWS"));
    }
    return data_room::room_of<Version>(media::compute_of<typename Version::Compute>(std::move(p)),
                                       std::move(features), std::move(consumes));
}

}  // namespace zrc::ab_media::shared
