#pragma once
#include "zrc/data_science/v10/commit/commit.hpp"
#include "zrc/data_science/v9/data_room/room.hpp"

namespace zrc::data_science::v10::data_room {
using DataScienceDataRoomConfigurationV10 = v9::data_room::Configuration<V10>;
using InteractiveDataScienceDataRoomV10 = v9::data_room::InteractiveRoom<V10>;
using DataScienceDataRoomV10 = v9::data_room::Room<V10>;
}  // namespace zrc::data_science::v10::data_room
