#pragma once
// What a compiled commit leaves in a commit compile context beside the commit itself.
#include <array>
#include <cstdint>

namespace zrc::data_science::shared {

struct DataScienceCommitMergeMetadata {
    // The pin of the history ending with the commit (a history pin, history_pin.hpp).
    // The participants valid after the commit are kept by the context as each participant's
    // history of states, which every later state shares instead of copying all participants per
    // commit.
    std::array<std::uint8_t, 32> history_pin{};
};

}  // namespace zrc::data_science::shared
