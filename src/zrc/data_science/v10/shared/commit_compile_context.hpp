#pragma once
#include "zrc/data_science/v10/shared/version.hpp"
#include "zrc/data_science/v9/commit/commit_compile_context.hpp"

namespace zrc::data_science::v10::shared {
using CommitCompileContextV10 = v9::shared::CommitCompileContextOf<V10>;
}  // namespace zrc::data_science::v10::shared
