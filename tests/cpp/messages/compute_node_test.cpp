#include <gtest/gtest.h>

#include "messages/data_room/data_room.hpp"

namespace dr = kelvo_data_room_api::proto::data_room;
namespace w = zrc::wire;

namespace {

TEST(ComputeNodeProtocol, EncodesVersionAndPrintsIt) {
    dr::ComputeNodeProtocol p{.version = 300};
    EXPECT_EQ(w::encode_length_delimited(p), (w::Bytes{0x03, 0x08, 0xac, 0x02}));
    EXPECT_EQ(w::decode_length_delimited<dr::ComputeNodeProtocol>(w::Bytes{0x03, 0x08, 0xac, 0x02}), p);
    EXPECT_EQ(w::debug(p), "ComputeNodeProtocol { version: 300 }");
    // A version whose varint exceeds 32 bits keeps its low 32 bits.
    EXPECT_EQ(w::decode_length_delimited<dr::ComputeNodeProtocol>(w::Bytes{0x06, 0x08, 0x85, 0x80, 0x80, 0x80, 0x10}).version, 5u);
}

}  // namespace
