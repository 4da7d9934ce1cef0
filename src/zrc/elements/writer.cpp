#include "zrc/elements/writer.hpp"

#include <algorithm>
#include <cstring>

#include "wire/varint.hpp"

namespace zrc::elements {

namespace {

// The field numbers of the messages written here by hand, all below 16: their keys take one byte.
constexpr std::uint32_t CONFIGURATION_ELEMENTS = 1;
enum : std::uint32_t { ELEMENT_ID = 1, ELEMENT_COMPUTE_NODE = 2 };
enum : std::uint32_t { NODE_NAME = 1, NODE_LEAF = 2, NODE_BRANCH = 3, NODE_RATE_LIMITING = 5 };
enum : std::uint32_t { CONFIG = 1, DEPENDENCIES = 2, OUTPUT_FORMAT = 3, PROTOCOL = 4, ATTESTATION_ID = 5 };
enum : std::uint32_t { PROTOCOL_VERSION = 1 };
enum : std::uint32_t { LEAF_IS_REQUIRED = 1 };
constexpr std::uint32_t ELEMENT_USER_PERMISSION = 4;
enum : std::uint32_t { USER_EMAIL = 1, USER_PERMISSIONS = 2, USER_AUTHENTICATION_METHOD = 3 };
constexpr std::uint32_t PERMISSION_NODE_ID = 1;  // the node id of every case that has one

constexpr std::uint8_t len_key(std::uint32_t number) { return static_cast<std::uint8_t>(number << 3 | 2); }
constexpr std::uint8_t varint_key(std::uint32_t number) { return static_cast<std::uint8_t>(number << 3); }

using wire::field_size;
using wire::implicit_field_size;

// Room in OUT for N more bytes, doubling its capacity where it grows: the elements are appended
// one by one to one buffer.
void reserve_more(wire::Bytes& out, std::size_t n) {
    if (const std::size_t needed = out.size() + n; needed > out.capacity()) {
        out.reserve(std::max(needed, 2 * out.capacity()));
    }
}

// The element's id and compute node name around a node kind of KIND_SIZE bytes: the sizes of the
// element and of its compute node.
struct Sizes {
    std::size_t node;
    std::size_t element;
};
Sizes element_sizes(std::string_view id, std::string_view name, std::size_t kind_size) {
    const std::size_t node = implicit_field_size(name.size()) + kind_size;
    return {node, implicit_field_size(id.size()) + field_size(node)};
}

// Writes a piece of known size into OUT: the buffer grows once, then the bytes are written in
// place, where appending field by field would check and grow it for every field. The buffer
// zero-fills what it grows by: large contents (a worker configuration, a permission list) are
// appended apart, copied once.
class Cursor {
public:
    Cursor(wire::Bytes& out, std::size_t size) {
        const std::size_t from = out.size();
        out.resize(from + size);
        at_ = out.data() + from;
    }

    void byte(std::uint8_t b) { *at_++ = b; }
    void varint(std::uint64_t v) { at_ = wire::write_varint(at_, v); }
    void head(std::uint32_t number, std::size_t length) {
        byte(len_key(number));
        varint(length);
    }
    template <class Range>
    void raw(const Range& bytes) {
        if (!bytes.empty()) std::memcpy(at_, bytes.data(), bytes.size());
        at_ += bytes.size();
    }
    template <class Range>
    void field(std::uint32_t number, const Range& bytes) {
        head(number, bytes.size());
        raw(bytes);
    }
    // A field of implicit presence: left out when empty.
    template <class Range>
    void implicit(std::uint32_t number, const Range& bytes) {
        if (!bytes.empty()) field(number, bytes);
    }
    void varint_field(std::uint32_t number, std::uint64_t value) {
        byte(varint_key(number));
        varint(value);
    }

    // The head of an element of SIZES and its compute node named NAME, up to the node's kind.
    void element_head(std::string_view id, std::string_view name, const Sizes& sizes);

private:
    std::uint8_t* at_;
};

void Cursor::element_head(std::string_view id, std::string_view name, const Sizes& sizes) {
    head(CONFIGURATION_ELEMENTS, sizes.element);
    implicit(ELEMENT_ID, id);
    head(ELEMENT_COMPUTE_NODE, sizes.node);
    implicit(NODE_NAME, name);
}

}  // namespace

void append_branch(wire::Bytes& out, const Branch& b) {
    const auto format = static_cast<std::uint32_t>(b.output_format);
    const std::size_t protocol_size = b.protocol ? 1 + wire::varint_size(b.protocol) : 0;
    const std::size_t config = b.config_head.size() + b.config.size();
    std::size_t branch = implicit_field_size(config) + (format ? 1 + wire::varint_size(format) : 0) +
                         field_size(protocol_size) + implicit_field_size(b.attestation_specification_id.size());
    std::visit([&](auto ids) { for (std::string_view d : ids) branch += field_size(d.size()); }, b.dependencies);
    // The rate limit is rare and small: the engine writes it.
    const wire::Bytes limit = b.rate_limiting ? wire::encode_length_delimited(*b.rate_limiting) : wire::Bytes{};
    const Sizes sizes = element_sizes(b.id, b.name, field_size(branch) + (b.rate_limiting ? 1 + limit.size() : 0));

    // The element in three pieces: the fields up to the config's head, the config, the rest.
    const std::size_t total = field_size(sizes.element);
    const std::size_t after_config = branch - implicit_field_size(config) + (b.rate_limiting ? 1 + limit.size() : 0);
    reserve_more(out, total);
    {
        Cursor c(out, total - b.config.size() - after_config);
        c.element_head(b.id, b.name, sizes);
        c.head(NODE_BRANCH, branch);
        if (config) c.head(CONFIG, config);
        c.raw(b.config_head);
    }
    out.insert(out.end(), b.config.begin(), b.config.end());
    Cursor c(out, after_config);
    std::visit([&](auto ids) { for (std::string_view d : ids) c.field(DEPENDENCIES, d); }, b.dependencies);
    if (format) c.varint_field(OUTPUT_FORMAT, format);
    c.head(PROTOCOL, protocol_size);
    if (b.protocol) c.varint_field(PROTOCOL_VERSION, b.protocol);
    c.implicit(ATTESTATION_ID, b.attestation_specification_id);
    if (b.rate_limiting) {
        c.byte(len_key(NODE_RATE_LIMITING));
        c.raw(limit);
    }
}

void append_permission(wire::Bytes& out, std::uint32_t kind, std::string_view node_id) {
    const std::size_t right = implicit_field_size(node_id.size());
    Cursor c(out, field_size(field_size(right)));
    c.head(USER_PERMISSIONS, field_size(right));
    c.head(kind, right);
    c.implicit(PERMISSION_NODE_ID, node_id);
}

Writer::Writer(std::size_t gap, std::size_t capacity) : gap_(gap) {
    bytes_.reserve(std::max(gap, capacity));
    bytes_.resize(gap);
}

std::size_t Writer::gap_for(std::size_t head_size) {
    constexpr std::size_t LENGTH = 3;  // the varint of a length from 16 KiB to 2 MiB
    return LENGTH + head_size + 1 + LENGTH;
}

wire::Bytes Writer::take_framed(std::span<const std::uint8_t> head, std::uint32_t number) && {
    const std::size_t inner = bytes_.size() - gap_;
    const std::size_t outer = head.size() + field_size(inner);
    wire::Bytes frame;
    Cursor c(frame, wire::varint_size(outer) + outer - inner);
    c.varint(outer);
    c.raw(head);
    c.head(number, inner);

    return with_head(std::move(bytes_), gap_, frame);
}

wire::Bytes with_head(wire::Bytes bytes, std::size_t gap, std::span<const std::uint8_t> head) {
    const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(gap);
    if (head.size() <= gap) {
        bytes.erase(bytes.begin(), start - static_cast<std::ptrdiff_t>(head.size()));
        std::ranges::copy(head, bytes.begin());
    } else {
        bytes.insert(bytes.erase(bytes.begin(), start), head.begin(), head.end());
    }
    return bytes;
}

void Writer::add(const dr::ConfigurationElement& element) {
    const wire::Bytes encoded = wire::encode_length_delimited(element);
    starts_.push_back(bytes_.size());
    reserve_more(bytes_, 1 + encoded.size());
    bytes_.push_back(len_key(CONFIGURATION_ELEMENTS));
    bytes_.insert(bytes_.end(), encoded.begin(), encoded.end());
}

void Writer::add_branch(const Branch& branch) {
    starts_.push_back(bytes_.size());
    append_branch(bytes_, branch);
}

void Writer::add_leaf(std::string_view id, std::string_view name, bool is_required) {
    const std::size_t leaf = is_required ? 2 : 0;
    const Sizes sizes = element_sizes(id, name, field_size(leaf));
    starts_.push_back(bytes_.size());
    Cursor c(bytes_, field_size(sizes.element));
    c.element_head(id, name, sizes);
    c.head(NODE_LEAF, leaf);
    if (is_required) c.varint_field(LEAF_IS_REQUIRED, 1);
}

void Writer::add_user_permission(std::string_view id, std::string_view email, std::span<const std::uint8_t> permissions,
                                 std::string_view authentication_method_id) {
    const std::size_t user =
        implicit_field_size(email.size()) + permissions.size() + implicit_field_size(authentication_method_id.size());
    const std::size_t element = implicit_field_size(id.size()) + field_size(user);
    starts_.push_back(bytes_.size());
    reserve_more(bytes_, field_size(element));
    {
        Cursor c(bytes_, field_size(element) - user + implicit_field_size(email.size()));
        c.head(CONFIGURATION_ELEMENTS, element);
        c.implicit(ELEMENT_ID, id);
        c.head(ELEMENT_USER_PERMISSION, user);
        c.implicit(USER_EMAIL, email);
    }
    bytes_.insert(bytes_.end(), permissions.begin(), permissions.end());
    Cursor c(bytes_, implicit_field_size(authentication_method_id.size()));
    c.implicit(USER_AUTHENTICATION_METHOD, authentication_method_id);
}

namespace {

// Reads the varint at AT and steps past it; the writer wrote it, so it is whole.
std::uint64_t read_varint(const std::uint8_t*& at) {
    std::uint64_t v = 0;
    for (unsigned shift = 0;; shift += 7) {
        const std::uint8_t b = *at++;
        v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
        if (b < 0x80) return v;
    }
}

}  // namespace

std::span<const std::uint8_t> Writer::element(std::size_t i) const {
    const std::uint8_t* at = bytes_.data() + starts_[i] + 1;  // past the field key
    const std::uint64_t length = read_varint(at);
    return {at, static_cast<std::size_t>(length)};
}

std::string_view Writer::id(std::size_t i) const {
    const auto element = this->element(i);
    // The id is the element's first field when it is not empty: the engine writes fields in
    // the order of their numbers.
    if (element.empty() || element[0] != len_key(ELEMENT_ID)) return {};
    const std::uint8_t* at = element.data() + 1;
    const std::uint64_t length = read_varint(at);
    return {reinterpret_cast<const char*>(at), static_cast<std::size_t>(length)};
}

bool Writer::contains(std::string_view id, std::size_t& hint) const {
    if (hint < size() && this->id(hint) == id) return true;
    for (std::size_t i = 0; i < size(); ++i) {
        if (this->id(i) == id) {
            hint = i;
            return true;
        }
    }
    return false;
}

}  // namespace zrc::elements
