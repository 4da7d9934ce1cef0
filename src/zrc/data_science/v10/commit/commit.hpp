#pragma once
#include "zrc/data_science/v10/shared/commit_compile_context.hpp"
#include "zrc/data_science/v9/commit/commit.hpp"

namespace zrc::data_science::v10::commit {
using DataScienceCommitV10 = v9::commit::Commit<V10>;
}  // namespace zrc::data_science::v10::commit
