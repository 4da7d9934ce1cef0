#pragma once
// What a compiled commit leaves in a commit compile context beside the commit itself.
#include "zrc/data_science/shared/history_pin.hpp"
#include "zrc/data_science/shared/participant.hpp"

namespace zrc::data_science::shared {

struct DataScienceCommitMergeMetadata {
    ParticipantsByUser participants;   // the participants valid after the commit
    v4::shared::HistoryPin history_pin{};  // the pin of the history ending with the commit
};

}  // namespace zrc::data_science::shared
