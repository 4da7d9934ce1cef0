#pragma once
// The configuration elements of a room or commit, written straight to their encoding as they are
// made: a compile of some thousand elements then neither builds their message trees nor encodes
// and frees them afterwards. The bytes are those the message engine writes for the same elements,
// each as one `elements` field (number 1) of a DataRoomConfiguration.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "wire/frame.hpp"
#include "wire/message.hpp"

namespace zrc::elements {

namespace dr = kelvo_data_room_api::proto::data_room;

// The ids a node depends on, as the caller holds them: strings of its own, or views of ids that
// need no string made for them.
using Dependencies = std::variant<std::span<const std::string>, std::span<const std::string_view>>;

// A compute node of the branch kind: the worker that runs it and what it reads.
struct Branch {
    std::string_view id;
    std::string_view name;
    std::span<const std::uint8_t> config;  // the worker's configuration, encoded
    // Bytes of the configuration before CONFIG, when the caller frames a large content with them
    // rather than copying it into a configuration first.
    std::span<const std::uint8_t> config_head = {};
    Dependencies dependencies;
    dr::ComputeNodeOutputFormat output_format = dr::ComputeNodeOutputFormat::Raw;
    std::uint32_t protocol = 0;  // the worker protocol
    std::string_view attestation_specification_id;
    const dr::RateLimitingConfig* rate_limiting = nullptr;
};

// The element of BRANCH, appended to OUT as one `elements` field of a configuration's encoding.
void append_branch(wire::Bytes& out, const Branch& branch);

// Appends to OUT the `permissions` field of a user permission holding the Permission case KIND
// (its field number, dr::permission) on NODE_ID, the case's only field; a case without fields is
// written with an empty NODE_ID, which its encoding leaves out alike, and KIND 0 is a permission
// of no case. The one writer of permissions: a room holds thousands, each framed here without a
// message encoding it. Always inline, as a participant's rights are written some thousand in one
// loop, where a call costs about as much as the permission.
[[gnu::always_inline]] inline void append_permission(wire::Bytes& out, std::uint32_t kind,
                                                     std::string_view node_id = {}) {
    const std::size_t right = wire::implicit_field_size(node_id.size());
    const std::size_t entry = kind == 0 ? 0 : wire::field_size(right);
    wire::Cursor c = wire::Cursor::append(out, wire::field_size(entry));
    c.head(dr::user_permission::PERMISSIONS, entry);
    if (kind == 0) return;
    c.head(kind, right);
    c.implicit(dr::permission::NODE_ID, node_id);
}
void append_permission(wire::Bytes& out, const dr::Permission& permission);

// A user permission element, framed by hand: the one framing of the elements that most of a
// room's bytes are. Its id is ID_PREFIX + ID, so that a caller holding a prefix and an email
// makes no string of them.
struct UserPermission {
    std::string_view id_prefix;
    std::string_view id;
    std::string_view email;
    std::span<const std::uint8_t> permissions;  // each as append_permission writes it
    std::string_view authentication_method_id;

    // The size of the element as one `elements` field of a configuration.
    std::size_t size() const { return wire::field_size(element_size(user_size())); }
    // Writes that field, of size() bytes. Inline, as a room writes some hundred in one loop.
    void write(wire::Cursor& c) const {
        const std::size_t user = user_size();
        c.head(dr::data_room_configuration::ELEMENTS, element_size(user));
        if (const std::size_t id_size = id_prefix.size() + id.size()) {
            c.head(dr::configuration_element::ID, id_size);
            c.raw(id_prefix);
            c.raw(id);
        }
        c.head(dr::configuration_element::USER_PERMISSION, user);
        c.implicit(dr::user_permission::EMAIL, email);
        c.raw(permissions);
        c.implicit(dr::user_permission::AUTHENTICATION_METHOD_ID, authentication_method_id);
    }

private:
    // The sizes of the user permission's fields and of the element's around them.
    std::size_t user_size() const {
        return wire::implicit_field_size(email.size()) + permissions.size() +
               wire::implicit_field_size(authentication_method_id.size());
    }
    std::size_t element_size(std::size_t user) const {
        return wire::implicit_field_size(id_prefix.size() + id.size()) + wire::field_size(user);
    }
};

class Writer {
public:
    // The elements go after GAP bytes left free for the caller (the head of the message that
    // holds them, written there once its size is known). CAPACITY is a first guess of the
    // whole size.
    explicit Writer(std::size_t gap = 0, std::size_t capacity = 0);

    // Drops the elements, keeping the room they took unless it is of unusual size: for a thread
    // that writes one small list after another.
    void clear();

    // An element the message engine encodes: the kinds without a writer of their own.
    void add(const dr::ConfigurationElement& element);
    void add_branch(const Branch& branch);
    void add_leaf(std::string_view id, std::string_view name, bool is_required);
    void add_user_permission(const UserPermission& element);

    // The number of elements written.
    std::size_t size() const { return starts_.size(); }
    // The id of element I, and the element's encoding (without its field key and length).
    std::string_view id(std::size_t i) const;
    std::span<const std::uint8_t> element(std::size_t i) const;
    // Whether an element has ID. HINT is the position to look at first, kept by the caller across
    // calls (see contains in elements.hpp).
    bool contains(std::string_view id, std::size_t& hint) const;

    // The gap, then the elements' fields.
    const wire::Bytes& bytes() const { return bytes_; }
    wire::Bytes take() && { return std::move(bytes_); }

    // The gap that take_framed writes head fields of HEAD_SIZE bytes into, whatever the size of
    // the message: room for the longest lengths, the bytes left unused in front dropped.
    static std::size_t gap_for(std::size_t head_size);
    // The length-delimited encoding of a message whose fields are HEAD (encoded fields of numbers
    // below NUMBER), then field NUMBER: a message holding the elements alone (a
    // DataRoomConfiguration, written even when empty). The head goes into the gap.
    wire::Bytes take_framed(std::span<const std::uint8_t> head, std::uint32_t number) &&;

private:
    wire::Bytes bytes_;
    std::size_t gap_ = 0;
    std::vector<std::size_t> starts_;   // where each element's field key is
};

// BYTES with HEAD in place of its first GAP bytes, written at the gap's end: the unused bytes in
// front are dropped (not moved out), and the content moves only when HEAD does not fit.
wire::Bytes with_head(wire::Bytes bytes, std::size_t gap, std::span<const std::uint8_t> head);

}  // namespace zrc::elements
