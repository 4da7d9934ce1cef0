#include "zrc/media_insights/v0/model_evaluation.hpp"

#include "json/schema.hpp"

namespace zrc::media_insights::v0 {

ZRC_JSON_DEFINE(ModelEvaluationType,
                json::enumeration("ModelEvaluationType", "ROC_CURVE", "DISTANCE_TO_EMBEDDING", "JACCARD"));

ZRC_JSON_DEFINE(ModelEvaluationConfig, json::record("ModelEvaluationConfig",
    json::field("preScopeMerge", &ModelEvaluationConfig::preScopeMerge),
    json::field("postScopeMerge", &ModelEvaluationConfig::postScopeMerge)));

}  // namespace zrc::media_insights::v0
