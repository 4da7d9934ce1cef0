#include "zrc/media/room.hpp"

#include <algorithm>
#include <cassert>
#include <span>
#include <utility>
#include <variant>

#include "text/concat.hpp"
#include "wire/frame.hpp"
#include "wire/message.hpp"
#include "zrc/elements/writer.hpp"

namespace zrc::media {

namespace dr = kelvo_data_room_api::proto::data_room;

namespace {

// A participant's user permission element, once its group's permissions are followed by the
// authentication method's field (see encode).
elements::UserPermission user_permission(const Participants& group, std::string_view email) {
    return {.id_prefix = group.prefix, .id = email, .email = email, .permissions = group.permissions};
}

// The message whose fields FIELDS encodes.
template <class M>
M decode_fields(std::span<const std::uint8_t> fields) {
    wire::Bytes delimited;
    delimited.reserve(wire::varint_size(fields.size()) + fields.size());
    wire::append_varint(delimited, fields.size());
    delimited.insert(delimited.end(), fields.begin(), fields.end());
    return wire::decode_length_delimited<M>(delimited);
}

}  // namespace

Room::Room(dr::DataRoom room, std::vector<Participants> participants, std::string_view authentication_method_id)
    : Room(std::move(room), {}, 0, std::move(participants), authentication_method_id) {
    wire::encode_fields(*room_.initial_configuration, elements_);
    room_.initial_configuration.reset();
}

Room::Room(dr::DataRoom room, wire::Bytes elements, std::size_t gap, std::vector<Participants> participants,
           std::string_view authentication_method_id)
    : room_(std::move(room)),
      elements_(std::move(elements)),
      gap_(gap),
      participants_(std::move(participants)),
      authentication_method_id_(authentication_method_id) {}

namespace {
thread_local std::size_t last_size = 0;
}  // namespace

std::size_t Room::last_encoded_size() { return last_size; }

std::size_t Room::gap_for(const dr::DataRoom& room) { return elements::Writer::gap_for(wire::encoded_len(room)); }

dr::DataRoom Room::data_room() && {
    std::vector<dr::ConfigurationElement>& elements =
        room_.initial_configuration
            .emplace(decode_fields<dr::DataRoomConfiguration>(std::span(elements_).subspan(gap_)))
            .elements;
    for (Participants& group : participants_) {
        const auto permissions = decode_fields<dr::UserPermission>(group.permissions).permissions;
        for (std::string& email : group.emails) {
            std::string id = text::concat(group.prefix, email);
            elements.push_back({std::move(id), dr::UserPermission{std::move(email), permissions,
                                                                  std::string(authentication_method_id_)}});
        }
    }
    return std::move(room_);
}

wire::Bytes Room::encode() && {
    // Every participant of a group shares the fields after its email, its permissions and the
    // authentication method: they are framed once per group and copied as one piece.
    std::size_t users = 0;
    for (Participants& group : participants_) {
        wire::Cursor c = wire::Cursor::append(group.permissions,
                                              wire::implicit_field_size(authentication_method_id_.size()));
        c.implicit(dr::user_permission::AUTHENTICATION_METHOD_ID, authentication_method_id_);
        for (const std::string& email : group.emails) users += user_permission(group, email).size();
    }

    // The room's fields, the initial configuration last: its elements before the participants'
    // as they were given, then the participants' written here. The room's length and fields and
    // the configuration's head fill the gap in front of the elements.
    wire::Bytes fields;
    wire::encode_fields(room_, fields);
    const std::size_t configuration_size = elements_.size() - gap_ + users;
    const std::size_t room_size = fields.size() + wire::field_size(configuration_size);
    wire::Bytes head;
    wire::Cursor h = wire::Cursor::append(head, wire::varint_size(room_size) + room_size - configuration_size);
    h.varint(room_size);
    h.raw(fields);
    h.head(dr::data_room::INITIAL_CONFIGURATION, configuration_size);

    wire::Bytes out = elements::with_head(std::move(elements_), gap_, head);
    // The participants' elements, whose size is known, written in place: appending them field by
    // field checked and grew the buffer for every field of some hundred participants.
    wire::Cursor c = wire::Cursor::append(out, users);
    for (const Participants& group : participants_) {
        for (const std::string& email : group.emails) user_permission(group, email).write(c);
    }
    assert(c.end() == out.data() + out.size());
    last_size = out.size();
    return out;
}

}  // namespace zrc::media
