#pragma once
// What a compiled commit leaves in a commit compile context beside the commit itself.
#include "zrc/data_science/shared/history_pin.hpp"

namespace zrc::data_science::shared {

struct DataScienceCommitMergeMetadata {
    // The pin of the history ending with the commit. The participants valid after the commit are
    // kept by the context as each participant's history of states, which every later state shares
    // instead of copying all participants per commit.
    v4::shared::HistoryPin history_pin{};
};

}  // namespace zrc::data_science::shared
