#pragma once
// The room configuration file: the static node "config.json" that every Audience Builder
// compiler (v0 to v7) places into its rooms and the worker scripts read as /input/config.json. It
// carries the model evaluation settings and six switches read back from the room's features.
#include <optional>
#include <span>
#include <string>

#include "json/json.hpp"
#include "zrc/media/records.hpp"

namespace zrc::ab_media::shared {

struct AbMediaConfigV0 {
    std::optional<media::ModelEvaluationConfig> modelEvaluation;
    bool enableDebugMode = false;
    bool enableRemarketing = false;
    bool enableInsights = false;
    bool enableLookalikeAudiences = false;
    bool enableHideAbsoluteAudienceSizes = false;
    bool enableRuleBasedAudiences = false;
    bool operator==(const AbMediaConfigV0&) const = default;

    // The file of a room: the computation's settings and the switches its FEATURES turn on
    // (an entry equal to the flag's name, whole and case-sensitive).
    static AbMediaConfigV0 of_room(const std::optional<media::ModelEvaluationConfig>& model_evaluation,
                                   std::span<const std::string> features);

    // The file's bytes: compact JSON, every member written, no trailing line break. Throws
    // error::CompileError where the writer fails.
    std::string to_json() const;
};
ZRC_JSON_TYPE(AbMediaConfigV0);

}  // namespace zrc::ab_media::shared
