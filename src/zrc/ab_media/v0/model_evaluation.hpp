#pragma once
// The model evaluations an Audience Builder room asks its analysis package to run, before and
// after the scope merge; every version (v0 to v7) carries them in its creation payload and its
// computation record. They are the media rooms' records of the same name: one reader, one writer,
// the same texts.
#include "zrc/media/records.hpp"

namespace zrc::ab_media::v0 {

using media::ModelEvaluationConfig;
using media::ModelEvaluationType;

}  // namespace zrc::ab_media::v0
