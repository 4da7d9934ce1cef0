#pragma once
// The state a data science room's compilation leaves for compiling its next commit: one
// alternative per schema version, at the same index as the room and commit documents (v4 = 0 to
// v16 = 12). A commit compiles only against a context of its own index. Callers keep it opaque
// and copy it whole.
#include <variant>

#include "zrc/data_science/shared/versions.hpp"
#include "zrc/data_science/v10/shared/commit_compile_context.hpp"
#include "zrc/data_science/v9/commit/commit_compile_context.hpp"

namespace zrc::data_science::shared {

struct CommitCompileContext
    : std::variant<NotBuilt<0>, NotBuilt<1>, NotBuilt<2>, NotBuilt<3>, NotBuilt<4>, v9::shared::CommitCompileContextOf<v9::V9>,
                   v10::shared::CommitCompileContextV10, NotBuilt<7>, NotBuilt<8>, NotBuilt<9>, NotBuilt<10>,
                   NotBuilt<11>, NotBuilt<12>> {
    using variant::variant;
};

static_assert(std::variant_size_v<CommitCompileContext::variant> == version_count);

}  // namespace zrc::data_science::shared
