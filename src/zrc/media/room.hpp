#pragma once
// A compiled media room in two parts: the data room with every element but the participants'
// user permissions, and those permissions grouped by the list that the participants of a role
// share. A room of a few hundred participants holds the same role list a few hundred times: as a
// data room each participant gets a copy of it, where the encoding writes each list once and
// copies its bytes for every participant. The other elements are held encoded: a compile writes
// most of them straight to bytes, and only the data room form decodes them again.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "messages/data_room/data_room.hpp"

namespace zrc::media {

// The participants that hold one permission list, each with the user permission element
// PREFIX + email.
struct Participants {
    std::string_view prefix;  // "permission_advertiser_"
    std::vector<std::string> emails;
    // The list as the permissions field of a user permission encodes it
    // (elements::append_permission): a role's list is written once, however many roles and
    // participants share a permission.
    wire::Bytes permissions;
};

class Room {
public:
    // ROOM's initial configuration holds the elements before the user permissions; each
    // participant's permission names AUTHENTICATION_METHOD_ID.
    Room(kelvo_data_room_api::proto::data_room::DataRoom room, std::vector<Participants> participants,
         std::string_view authentication_method_id);
    // The same, with the elements before the user permissions given as ELEMENTS from its byte
    // GAP on, the encoded fields of a configuration that holds them (ROOM's initial configuration
    // is left out). The encoding writes the room's other fields into the gap.
    Room(kelvo_data_room_api::proto::data_room::DataRoom room, wire::Bytes elements, std::size_t gap,
         std::vector<Participants> participants, std::string_view authentication_method_id);

    // The gap in front of the elements that the encoding of ROOM (without its initial
    // configuration) fills exactly when the configuration and the room take from 16 KiB to
    // 2 MiB, as compiled rooms do; other sizes cost a move of the elements.
    static std::size_t gap_for(const kelvo_data_room_api::proto::data_room::DataRoom& room);
    // The size of the last encoding this thread made: rooms compiled one after another are alike,
    // so a compiler's element buffer starts at it rather than doubling up to it.
    static std::size_t last_encoded_size();

    // The whole data room: the user permission elements follow the others, in the order of the
    // groups and of their emails. A room stands for its data room wherever one is asked for.
    kelvo_data_room_api::proto::data_room::DataRoom data_room() &&;
    operator kelvo_data_room_api::proto::data_room::DataRoom() && { return std::move(*this).data_room(); }
    operator kelvo_data_room_api::proto::data_room::DataRoom() const& { return Room(*this).data_room(); }
    // The length-delimited encoding of data_room(), byte for byte.
    wire::Bytes encode() &&;

private:
    kelvo_data_room_api::proto::data_room::DataRoom room_;  // without its initial configuration
    wire::Bytes elements_;
    std::size_t gap_ = 0;  // unused bytes in front of the elements
    std::vector<Participants> participants_;
    std::string_view authentication_method_id_;
};

}  // namespace zrc::media
