#pragma once
// The state a data science room's compilation leaves for compiling its next commit: one variant
// per schema version. Versions add their own context type here as their compilers land.
#include <variant>

namespace zrc::data_science::shared {

struct CommitCompileContext {
    // Until the first version compiler lands there is no context to hold.
    std::variant<std::monostate> value;
};

}  // namespace zrc::data_science::shared
