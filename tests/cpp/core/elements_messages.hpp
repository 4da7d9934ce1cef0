#pragma once
// The elements a writer holds, decoded into their messages: tests read and compare them as such.
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "wire/message.hpp"
#include "wire/varint.hpp"
#include "zrc/elements/writer.hpp"

namespace elements_test {

inline std::vector<kelvo_data_room_api::proto::data_room::ConfigurationElement> messages_of(
    const zrc::elements::Writer& writer) {
    std::vector<kelvo_data_room_api::proto::data_room::ConfigurationElement> out;
    for (std::size_t i = 0; i < writer.size(); ++i) {
        const auto fields = writer.element(i);
        zrc::wire::Bytes delimited;
        zrc::wire::append_varint(delimited, fields.size());
        delimited.insert(delimited.end(), fields.begin(), fields.end());
        out.push_back(zrc::wire::decode_length_delimited<kelvo_data_room_api::proto::data_room::ConfigurationElement>(delimited));
    }
    return out;
}

// The engine's encoding of the elements WRITER holds, read back as messages, after the writer's
// gap of GAP bytes: the bytes a writer must hold, as the engine writes each field in its one
// canonical form.
inline zrc::wire::Bytes engine_encoding(const zrc::elements::Writer& writer, std::size_t gap = 0) {
    zrc::wire::Bytes out(writer.bytes().begin(), writer.bytes().begin() + static_cast<std::ptrdiff_t>(gap));
    zrc::wire::encode_fields(kelvo_data_room_api::proto::data_room::DataRoomConfiguration{messages_of(writer)}, out);
    return out;
}

}  // namespace elements_test
