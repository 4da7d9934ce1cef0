#pragma once
// Version v10 keeps the room, commit and context shapes of v9 unchanged: only its record names
// differ. Its rooms are compiled by the v9 compilers.
#include "zrc/data_science/v9/commit/version.hpp"

namespace zrc::data_science::v10 {

struct V10 {
    static constexpr v9::RecordNames names{"DataScienceDataRoomV10", "DataScienceDataRoomConfigurationV10",
                                           "InteractiveDataScienceDataRoomV10", "DataScienceCommitV10"};
    // No Next yet: v10 rooms are the newest this build upgrades to.
};

}  // namespace zrc::data_science::v10
