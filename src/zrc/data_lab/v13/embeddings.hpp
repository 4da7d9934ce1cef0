#pragma once
// The embeddings table of data lab v13 on: "user_id" and "scope" (neither may be missing), then
// the number columns "e0", "e1", ... (which may); each (user_id, scope) once.
#include <cstdint>

#include "zrc/validation_config/validation_config.hpp"

namespace zrc::data_lab::v13 {

// Throws CompileError when the lab declares more embedding columns than a table may hold.
validation_config::ValidationConfig embeddings_validation_config(std::uint64_t num_embeddings);

}  // namespace zrc::data_lab::v13
