#pragma once
// The model evaluations an Audience Builder room asks its analysis package to run, before and
// after the scope merge; every version (v0 to v7) carries them in its creation payload and its
// computation record. They are the media insights records of the same name: one reader, one
// writer, the same texts.
#include "zrc/media_insights/v0/model_evaluation.hpp"

namespace zrc::ab_media::v0 {

using media_insights::v0::ModelEvaluationConfig;
using media_insights::v0::ModelEvaluationType;

}  // namespace zrc::ab_media::v0
