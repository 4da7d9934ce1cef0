#pragma once
// The tables a data lab validates (users or matching, segments, demographics, embeddings): their
// validation configurations under the names each version gives them. Tables of one kind have the
// same configuration in every version (zrc/media/table_configs.hpp), which the shapes'
// compilers build; a descriptor names the one that differs (the embeddings of v13 on,
// v13/embeddings.hpp) under its version's name.
#include "zrc/media/table_configs.hpp"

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
