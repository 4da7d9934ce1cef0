#include "zrc/data_lab/compiler/limits.hpp"

#include <string>

#include "zrc/error/error.hpp"

namespace zrc::data_lab::compiler {

void check_num_embeddings(std::uint64_t num_embeddings) {
    if (num_embeddings <= MAX_NUM_EMBEDDINGS) return;
    throw error::CompileError("numEmbeddings " + std::to_string(num_embeddings) + " exceeds the limit of " +
                              std::to_string(MAX_NUM_EMBEDDINGS));
}

}  // namespace zrc::data_lab::compiler
