#pragma once
// The dataset validation configuration builders under the names each data lab version gives
// them. Builders of one kind have the same content in every version (shared/validation_configs.hpp);
// a compiler calls its own version's name, or an earlier version's, as the table of each
// version's compiler says. Audience Builder compilers call the v1 matching and the v6 segments
// and demographics builders.
#include "zrc/data_lab/shared/validation_configs.hpp"

namespace zrc::data_lab::v0 {
using shared::demographics_validation_config;
using shared::embeddings_validation_config;
using shared::segments_validation_config;
using shared::users_validation_config;
}  // namespace zrc::data_lab::v0

namespace zrc::data_lab::v1 {
using shared::matching_validation_config;
}  // namespace zrc::data_lab::v1

namespace zrc::data_lab::v2 {
using shared::matching_validation_config;
}  // namespace zrc::data_lab::v2

namespace zrc::data_lab::v3 {
using shared::demographics_validation_config;
using shared::embeddings_validation_config;
using shared::matching_validation_config;
using shared::segments_validation_config;
}  // namespace zrc::data_lab::v3

namespace zrc::data_lab::v4 {
using shared::demographics_validation_config;
using shared::embeddings_validation_config;
using shared::matching_validation_config;
using shared::segments_validation_config;
}  // namespace zrc::data_lab::v4

namespace zrc::data_lab::v5 {
using shared::embeddings_validation_config;
}  // namespace zrc::data_lab::v5

namespace zrc::data_lab::v6 {
using shared::demographics_validation_config;
using shared::embeddings_validation_config;
using shared::segments_validation_config;
}  // namespace zrc::data_lab::v6
