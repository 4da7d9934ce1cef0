#include "zrc/elements/writer.hpp"

#include <algorithm>
#include <cstring>

#include "memory/blocks.hpp"
#include "wire/frame.hpp"

namespace zrc::elements {

namespace {

// The field numbers of the messages written here by hand, all below 16: their keys take one byte.
namespace element = dr::configuration_element;
namespace node = dr::compute_node;
namespace branch = dr::compute_node_branch;
constexpr std::uint32_t ELEMENTS = dr::data_room_configuration::ELEMENTS;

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
inline Sizes element_sizes(std::string_view id, std::string_view name, std::size_t kind_size) {
    const std::size_t node = implicit_field_size(name.size()) + kind_size;
    return {node, implicit_field_size(id.size()) + field_size(node)};
}

// The head of an element of SIZES and its compute node named NAME, up to the node's kind.
[[gnu::always_inline]] inline void element_head(wire::Cursor& c, std::string_view id, std::string_view name,
                                                const Sizes& sizes) {
    c.head(ELEMENTS, sizes.element);
    c.implicit(element::ID, id);
    c.head(element::COMPUTE_NODE, sizes.node);
    c.implicit(node::NODE_NAME, name);
}

}  // namespace

void append_branch(wire::Bytes& out, const Branch& b) {
    const auto format = static_cast<std::uint32_t>(b.output_format);
    const std::size_t protocol_size = wire::implicit_varint_field_size(b.protocol);
    const std::size_t config = b.config_head.size() + b.config.size();
    std::size_t kind = implicit_field_size(config) + wire::implicit_varint_field_size(format) +
                       field_size(protocol_size) + implicit_field_size(b.attestation_specification_id.size());
    std::visit([&](auto ids) { for (std::string_view d : ids) kind += field_size(d.size()); }, b.dependencies);
    // The rate limit is rare and small: the engine writes it.
    const wire::Bytes limit = b.rate_limiting ? wire::encode_length_delimited(*b.rate_limiting) : wire::Bytes{};
    const std::size_t limit_size = b.rate_limiting ? 1 + limit.size() : 0;
    const Sizes sizes = element_sizes(b.id, b.name, field_size(kind) + limit_size);

    // The element written in place, its config, often a whole script, copied once where it goes,
    // not zero-filled first.
    const std::size_t total = field_size(sizes.element);
    reserve_more(out, total);
    wire::Cursor c = wire::Cursor::append(out, total);
    element_head(c, b.id, b.name, sizes);
    c.head(node::BRANCH, kind);
    if (config) c.head(branch::CONFIG, config);
    c.raw(b.config_head);
    c.raw(b.config);
    std::visit([&](auto ids) { for (std::string_view d : ids) c.field(branch::DEPENDENCIES, d); }, b.dependencies);
    c.implicit_varint(branch::OUTPUT_FORMAT, format);
    c.head(branch::PROTOCOL, protocol_size);
    c.implicit_varint(dr::compute_node_protocol::VERSION, b.protocol);
    c.implicit(branch::ATTESTATION_SPECIFICATION_ID, b.attestation_specification_id);
    if (b.rate_limiting) {
        c.byte(wire::len_key(node::RATE_LIMITING));
        c.raw(limit);
    }
}

void append_permission(wire::Bytes& out, const dr::Permission& permission) {
    // Every case is numbered as its place in the variant, and is either empty or names one node
    // in its field 1.
    static_assert(std::variant_size_v<dr::permission::Permission> == 15, "a permission kind to write");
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
    append_permission(out, static_cast<std::uint32_t>(permission.permission.index()), node);
}

Writer::Writer(std::size_t gap, std::size_t capacity) : gap_(gap) {
    bytes_.reserve(std::max(gap, capacity));
    bytes_.resize(gap);
}

void Writer::clear() {
    if (bytes_.capacity() >= memory::LARGE) bytes_ = wire::Bytes();
    if (starts_.capacity() >= memory::LARGE / sizeof(std::size_t)) starts_ = {};
    bytes_.clear();
    bytes_.resize(gap_);
    starts_.clear();
}

std::size_t Writer::gap_for(std::size_t head_size) {
    constexpr std::size_t LENGTH = 5;  // the varint of any length below 32 GiB
    return LENGTH + head_size + 1 + LENGTH;
}

wire::Bytes Writer::take_framed(std::span<const std::uint8_t> head, std::uint32_t number) && {
    const std::size_t inner = bytes_.size() - gap_;
    const std::size_t outer = head.size() + field_size(inner);
    wire::Bytes frame;
    wire::Cursor c = wire::Cursor::append(frame, wire::varint_size(outer) + outer - inner);
    c.varint(outer);
    c.raw(head);
    c.head(number, inner);

    return with_head(std::move(bytes_), gap_, frame);
}

wire::Bytes with_head(wire::Bytes bytes, std::size_t gap, std::span<const std::uint8_t> head) {
    const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(gap);
    if (head.size() <= gap) {
        std::ranges::copy(head, start - static_cast<std::ptrdiff_t>(head.size()));
        bytes.drop_front(gap - head.size());
    } else {
        bytes.insert(bytes.erase(bytes.begin(), start), head.begin(), head.end());
    }
    return bytes;
}

void Writer::add(const dr::ConfigurationElement& element) {
    const wire::Bytes encoded = wire::encode_length_delimited(element);
    starts_.push_back(bytes_.size());
    reserve_more(bytes_, 1 + encoded.size());
    bytes_.push_back(wire::len_key(ELEMENTS));
    bytes_.insert(bytes_.end(), encoded.begin(), encoded.end());
}

void Writer::add_branch(const Branch& branch) {
    starts_.push_back(bytes_.size());
    append_branch(bytes_, branch);
}

void Writer::add_leaf(std::string_view id, std::string_view name, bool is_required) {
    const std::size_t leaf = wire::implicit_varint_field_size(is_required);
    const Sizes sizes = element_sizes(id, name, field_size(leaf));
    starts_.push_back(bytes_.size());
    wire::Cursor c = wire::Cursor::append(bytes_, field_size(sizes.element));
    element_head(c, id, name, sizes);
    c.head(node::LEAF, leaf);
    c.implicit_varint(dr::compute_node_leaf::IS_REQUIRED, is_required);
}

void Writer::add_user_permission(const UserPermission& element) {
    starts_.push_back(bytes_.size());
    wire::Cursor c = wire::Cursor::append(bytes_, element.size());
    element.write(c);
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
    if (element.empty() || element[0] != wire::len_key(element::ID)) return {};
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
