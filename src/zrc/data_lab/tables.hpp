#pragma once
// The dataset validation configuration builders under the names each data lab version gives
// them. Builders of one kind have the same content in every version
// (zrc/media/validation_configs.hpp), which the shapes' compilers call; a descriptor names the one
// that differs (the embeddings of v13 on, v13/embeddings.hpp) under its version's name.
#include "zrc/media/validation_configs.hpp"

namespace zrc::data_lab::v0 {
using media::demographics_validation_config;
using media::embeddings_validation_config;
using media::segments_validation_config;
using media::users_validation_config;
}  // namespace zrc::data_lab::v0

namespace zrc::data_lab::v1 {
using media::matching_validation_config;
}  // namespace zrc::data_lab::v1

namespace zrc::data_lab::v2 {
using media::matching_validation_config;
}  // namespace zrc::data_lab::v2

namespace zrc::data_lab::v3 {
using media::demographics_validation_config;
using media::embeddings_validation_config;
using media::matching_validation_config;
using media::segments_validation_config;
}  // namespace zrc::data_lab::v3

namespace zrc::data_lab::v4 {
using media::demographics_validation_config;
using media::embeddings_validation_config;
using media::matching_validation_config;
using media::segments_validation_config;
}  // namespace zrc::data_lab::v4

namespace zrc::data_lab::v5 {
using media::embeddings_validation_config;
}  // namespace zrc::data_lab::v5

namespace zrc::data_lab::v6 {
using media::demographics_validation_config;
using media::embeddings_validation_config;
using media::segments_validation_config;
}  // namespace zrc::data_lab::v6
