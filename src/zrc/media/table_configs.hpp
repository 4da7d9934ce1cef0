#pragma once
// The validation configurations of the media rooms' datasets: the columns of each table in order,
// their formats and null rules, and the table's uniqueness rule. The advertiser's audiences are
// validated in media insights, lookalike media and Audience Builder rooms; the other tables are
// a data lab's, whose every version builds the same content for a kind (each version names these
// builders as its own), and Audience Builder rooms validate some of them too.
#include <cstdint>
#include <optional>

#include "zrc/format_types/format_types.hpp"
#include "zrc/validation_config/validation_config.hpp"

namespace zrc::media {

using validation_config::ValidationConfig;

// The most embedding value columns a data lab validates ("e0" to "e65535").
inline constexpr std::uint64_t MAX_NUM_EMBEDDINGS = 65536;

// Throws error::CompileError "numEmbeddings <n> exceeds the limit of 65536" above the limit: one
// validation column per embedding would otherwise be built for any count a record can hold.
void check_num_embeddings(std::uint64_t num_embeddings);

// "matching_id" in the room's format, "audience_type": the advertiser's audiences, with no
// uniqueness rule.
ValidationConfig advertiser_validation_config(format_types::v0::FormatType matching_id_format);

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
// Throws error::CompileError above MAX_NUM_EMBEDDINGS.
ValidationConfig embeddings_validation_config(std::uint64_t num_embeddings);

}  // namespace zrc::media
