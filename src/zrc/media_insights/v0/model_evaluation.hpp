#pragma once
// The model evaluations a media insights room asks its analysis package to run, before and after
// the scope merge. Every version of the rooms (v0 to v5) uses these records.
#include <vector>

#include "json/json.hpp"

namespace zrc::media_insights::v0 {

enum class ModelEvaluationType { ROC_CURVE, DISTANCE_TO_EMBEDDING, JACCARD };
ZRC_JSON_TYPE(ModelEvaluationType);

struct ModelEvaluationConfig {
    std::vector<ModelEvaluationType> preScopeMerge;
    std::vector<ModelEvaluationType> postScopeMerge;
    bool operator==(const ModelEvaluationConfig&) const = default;
};
ZRC_JSON_TYPE(ModelEvaluationConfig);

}  // namespace zrc::media_insights::v0
