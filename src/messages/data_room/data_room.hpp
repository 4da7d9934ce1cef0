#pragma once
// The data room messages: compute nodes, permissions, authentication methods, the data room with
// its configuration, and configuration commits with their modifications.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "wire/message.hpp"

namespace kelvo_data_room_api::proto::data_room {

using zrc::wire::Bytes;

struct ComputeNodeProtocol {
    std::uint32_t version = 0;
    ZRC_WIRE_MESSAGE(ComputeNodeProtocol);
};

}  // namespace kelvo_data_room_api::proto::data_room
