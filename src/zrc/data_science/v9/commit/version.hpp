#pragma once
// What tells apart the versions that share the v9 room and commit shapes: the names their records
// carry in reader messages, and the version a room upgrades to. Each such version declares one
// of these and instantiates the v9 templates with it.
#include <string_view>

namespace zrc::data_science::v10 {
struct V10;
}  // namespace zrc::data_science::v10

namespace zrc::data_science::v9 {

struct RecordNames {
    std::string_view room;           // the union of a static and an interactive room
    std::string_view configuration;  // a room's configuration
    std::string_view interactive;    // an interactive room
    std::string_view commit;         // a commit
};

struct V9 {
    static constexpr RecordNames names{"DataScienceDataRoomV9", "DataScienceDataRoomConfigurationV9",
                                       "InteractiveDataScienceDataRoomV9", "DataScienceCommitV9"};
    using Next = v10::V10;
};

}  // namespace zrc::data_science::v9
