#include "zrc/ab_media/shared/config.hpp"

#include <algorithm>
#include <string_view>

#include "json/schema.hpp"
#include "zrc/ab_media/shared/features.hpp"
#include "zrc/error/convert.hpp"

namespace zrc::ab_media::shared {

ZRC_JSON_DEFINE(AbMediaConfigV0, json::record("AbMediaConfigV0",
    json::field("modelEvaluation", &AbMediaConfigV0::modelEvaluation),
    json::field("enableDebugMode", &AbMediaConfigV0::enableDebugMode),
    json::field("enableRemarketing", &AbMediaConfigV0::enableRemarketing),
    json::field("enableInsights", &AbMediaConfigV0::enableInsights),
    json::field("enableLookalikeAudiences", &AbMediaConfigV0::enableLookalikeAudiences),
    json::field("enableHideAbsoluteAudienceSizes", &AbMediaConfigV0::enableHideAbsoluteAudienceSizes),
    json::field("enableRuleBasedAudiences", &AbMediaConfigV0::enableRuleBasedAudiences)));

AbMediaConfigV0 AbMediaConfigV0::of_room(const std::optional<media::ModelEvaluationConfig>& model_evaluation,
                                         std::span<const std::string> features) {
    namespace fn = shared::feature_name;
    const auto has = [features](std::string_view flag) { return shared::has_feature(features, flag); };
    return {
        .modelEvaluation = model_evaluation,
        .enableDebugMode = has(fn::DEBUG_MODE),
        .enableRemarketing = has(fn::REMARKETING),
        .enableInsights = has(fn::INSIGHTS),
        .enableLookalikeAudiences = has(fn::LOOKALIKE_AUDIENCES),
        .enableHideAbsoluteAudienceSizes = has(fn::HIDE_ABSOLUTE_AUDIENCE_SIZES),
        .enableRuleBasedAudiences = has(fn::RULE_BASED_AUDIENCES),
    };
}

std::string AbMediaConfigV0::to_json() const {
    try {
        return json::to_string(*this);
    } catch (const json::Error& e) {
        throw error::from(e);
    }
}

}  // namespace zrc::ab_media::shared
