#include "zrc/media/room.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <span>
#include <utility>
#include <variant>

#include "text/concat.hpp"
#include "wire/message.hpp"
#include "wire/varint.hpp"
#include "zrc/elements/writer.hpp"

namespace zrc::media {

namespace dr = kelvo_data_room_api::proto::data_room;

namespace {

// The field numbers that the encoding writes itself; the engine writes the rest.
constexpr std::uint32_t DATA_ROOM_INITIAL_CONFIGURATION = 5;
constexpr std::uint32_t CONFIGURATION_ELEMENTS = 1;
constexpr std::uint32_t ELEMENT_ID = 1;
constexpr std::uint32_t ELEMENT_USER_PERMISSION = 4;
constexpr std::uint32_t USER_PERMISSION_EMAIL = 1;
constexpr std::uint32_t USER_PERMISSION_PERMISSIONS = 2;
constexpr std::uint32_t USER_PERMISSION_AUTHENTICATION_METHOD = 3;
constexpr std::uint32_t PERMISSION_NODE = 1;  // the node a permission of a node names

// A length-delimited field's key and length; every field here has a number below 16, so its key
// is one byte.
constexpr std::size_t head_size(std::size_t length) { return 1 + wire::varint_size(length); }

std::uint8_t* write_head(std::uint8_t* at, std::uint32_t number, std::size_t length) {
    *at++ = static_cast<std::uint8_t>(number << 3 | 2);
    return wire::write_varint(at, length);
}

void append_head(wire::Bytes& out, std::uint32_t number, std::size_t length) {
    out.push_back(static_cast<std::uint8_t>(number << 3 | 2));
    wire::append_varint(out, length);
}

void append(wire::Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// Writes BYTES at AT, which has room for them, and returns the byte after them.
template <class Range>
std::uint8_t* write(std::uint8_t* at, const Range& bytes) {
    if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
    return at + bytes.size();
}

// The sizes of a participant's user permission and of its configuration element, given the
// encoded size of the permissions and authentication method it shares with its group.
struct ParticipantSizes {
    std::size_t user_permission;
    std::size_t element;

    ParticipantSizes(std::string_view prefix, std::string_view email, std::size_t shared) {
        // Implicit presence: an empty email is not written.
        user_permission = (email.empty() ? 0 : head_size(email.size()) + email.size()) + shared;
        const std::size_t id = prefix.size() + email.size();  // never empty: the prefix is not
        element = head_size(id) + id + head_size(user_permission) + user_permission;
    }
};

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

void append_permission(wire::Bytes& out, const dr::Permission& permission) {
    // Every kind of permission is a case of one oneof, numbered as its place in the variant, and
    // is either empty or names one node in its field 1: a room's thousands of them are written
    // here without a message encoding each.
    static_assert(std::variant_size_v<dr::permission::Permission> == 15, "a permission kind to write");
    const std::size_t kind = permission.permission.index();
    const std::string_view node = std::visit(
        [](const auto& p) -> std::string_view {
            if constexpr (requires { p.compute_node_id; }) {
                return p.compute_node_id;
            } else if constexpr (requires { p.leaf_node_id; }) {
                return p.leaf_node_id;
            } else {
                return {};
            }
        },
        permission.permission);
    const std::size_t kind_size = node.empty() ? 0 : head_size(node.size()) + node.size();
    const std::size_t entry = kind == 0 ? 0 : head_size(kind_size) + kind_size;
    // Written in place: growing the list field by field cost more than the few bytes.
    const std::size_t start = out.size();
    out.resize(start + head_size(entry) + entry);
    std::uint8_t* at = write_head(out.data() + start, USER_PERMISSION_PERMISSIONS, entry);
    if (kind != 0) at = write_head(at, static_cast<std::uint32_t>(kind), kind_size);
    if (!node.empty()) std::memcpy(write_head(at, PERMISSION_NODE, node.size()), node.data(), node.size());
}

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
    // What each participant of a group shares: its permissions and the authentication method,
    // the fields that follow the email.
    std::vector<wire::Bytes> shared;
    shared.reserve(participants_.size());
    std::size_t users = 0;
    for (Participants& group : participants_) {
        wire::Bytes& tail = shared.emplace_back(std::move(group.permissions));
        if (!authentication_method_id_.empty()) {
            append_head(tail, USER_PERMISSION_AUTHENTICATION_METHOD, authentication_method_id_.size());
            append(tail, authentication_method_id_);
        }
        for (const std::string& email : group.emails) {
            const std::size_t element = ParticipantSizes(group.prefix, email, tail.size()).element;
            users += head_size(element) + element;
        }
    }

    // The room's fields, the initial configuration last: its elements before the participants'
    // as they were given, then the participants' written here. The room's length and fields and
    // the configuration's head fill the gap in front of the elements.
    wire::Bytes fields;
    wire::encode_fields(room_, fields);
    const std::size_t configuration_size = elements_.size() - gap_ + users;
    const std::size_t room_size = fields.size() + head_size(configuration_size) + configuration_size;
    wire::Bytes head;
    wire::append_varint(head, room_size);
    head.insert(head.end(), fields.begin(), fields.end());
    append_head(head, DATA_ROOM_INITIAL_CONFIGURATION, configuration_size);

    wire::Bytes out = elements::with_head(std::move(elements_), gap_, head);
    // The participants' elements, whose size is known, written in place: appending them field by
    // field checked and grew the buffer for every field of some hundred participants.
    const std::size_t start = out.size();
    out.resize(start + users);
    std::uint8_t* at = out.data() + start;
    for (std::size_t g = 0; g < participants_.size(); ++g) {
        const Participants& group = participants_[g];
        const wire::Bytes& tail = shared[g];
        for (const std::string& email : group.emails) {
            const ParticipantSizes sizes(group.prefix, email, tail.size());
            at = write_head(at, CONFIGURATION_ELEMENTS, sizes.element);
            at = write_head(at, ELEMENT_ID, group.prefix.size() + email.size());
            at = write(at, group.prefix);
            at = write(at, email);
            at = write_head(at, ELEMENT_USER_PERMISSION, sizes.user_permission);
            if (!email.empty()) {
                at = write_head(at, USER_PERMISSION_EMAIL, email.size());
                at = write(at, email);
            }
            at = write(at, tail);
        }
    }
    assert(at == out.data() + out.size());
    last_size = out.size();
    return out;
}

}  // namespace zrc::media
