#include "messages/data_room/data_room.hpp"

#include "wire/schema.hpp"

namespace kelvo_data_room_api::proto::data_room {

namespace w = zrc::wire;

const w::MessageInfo& ComputeNodeProtocol::wire_info() {
    static const auto info = w::message<ComputeNodeProtocol>("ComputeNodeProtocol",
        w::field(1, "version", &ComputeNodeProtocol::version));
    return info;
}

}  // namespace kelvo_data_room_api::proto::data_room
