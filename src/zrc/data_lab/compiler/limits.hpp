#pragma once
// Limits on data lab records that the compilers check before they build anything per item.
#include <cstdint>

namespace zrc::data_lab::compiler {

// The most embedding value columns a data lab validates ("e0" to "e65535").
inline constexpr std::uint64_t MAX_NUM_EMBEDDINGS = 65536;

// Throws error::CompileError "numEmbeddings <n> exceeds the limit of 65536" above the limit: one
// validation column per embedding would otherwise be built for any count a record can hold.
void check_num_embeddings(std::uint64_t num_embeddings);

}  // namespace zrc::data_lab::compiler
