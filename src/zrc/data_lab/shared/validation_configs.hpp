#pragma once
// The validation configurations of a data lab's datasets: the columns of each table in order,
// their formats and null rules, and the table's uniqueness rule. Every data lab version builds
// the same content for a kind; the versions' own names for these builders are in
// data_lab/validation_configs.hpp. Audience Builder compilers use some of them too.
#include <cstdint>
#include <optional>

#include "zrc/format_types/format_types.hpp"
#include "zrc/validation_config/validation_config.hpp"

namespace zrc::data_lab::shared {

using validation_config::ValidationConfig;

// "user_id", "matching_id": each user and each matching id once (one matching id per user).
ValidationConfig users_validation_config(format_types::v0::FormatType format,
                                         std::optional<format_types::v0::HashingAlgorithm> hashing);
// "user_id", "matching_id": each pair once, so a user may carry several matching ids.
ValidationConfig matching_validation_config(format_types::v0::FormatType format,
                                            std::optional<format_types::v0::HashingAlgorithm> hashing);
// "user_id", "segment": each pair once.
ValidationConfig segments_validation_config();
// "user_id", "age", "gender" (the last two may be null): each user once.
ValidationConfig demographics_validation_config();
// "user_id", "scope", then "e0" ... "e<n-1>" (FLOAT, may be null): each (user, scope) once.
// Throws error::CompileError above the limit of compiler/limits.hpp.
ValidationConfig embeddings_validation_config(std::uint64_t num_embeddings);

}  // namespace zrc::data_lab::shared
