#include "zrc/elements/writer.hpp"

#include <algorithm>
#include <cassert>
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

constexpr std::uint8_t len_key(std::uint32_t number) { return static_cast<std::uint8_t>(number << 3 | 2); }
constexpr std::uint8_t varint_key(std::uint32_t number) { return static_cast<std::uint8_t>(number << 3); }

using wire::field_size;
using wire::implicit_field_size;

// Writes into a buffer sized beforehand: the sizes are known before the first byte, and growing
// the buffer field by field cost more than the bytes themselves.
class Out {
public:
    explicit Out(std::uint8_t* at) : at_(at) {}
    std::uint8_t* end() const { return at_; }

    void head(std::uint32_t number, std::size_t length) {
        *at_++ = len_key(number);
        at_ = wire::write_varint(at_, length);
    }
    void bytes(const void* data, std::size_t n) {
        if (n) std::memcpy(at_, data, n);
        at_ += n;
    }
    template <class Range>
    void field(std::uint32_t number, const Range& bytes) {
        head(number, bytes.size());
        this->bytes(bytes.data(), bytes.size());
    }
    template <class Range>
    void implicit(std::uint32_t number, const Range& bytes) {
        if (!bytes.empty()) field(number, bytes);
    }
    void varint_field(std::uint32_t number, std::uint64_t value) {
        *at_++ = varint_key(number);
        at_ = wire::write_varint(at_, value);
    }

private:
    std::uint8_t* at_;
};

// Makes room for the N bytes of an element at the end of OUT.
Out grow(wire::Bytes& out, std::size_t n) {
    const std::size_t start = out.size();
    out.resize(start + n);
    return Out(out.data() + start);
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

void append_element_head(Out& out, std::string_view id, std::string_view name, const Sizes& sizes) {
    out.head(CONFIGURATION_ELEMENTS, sizes.element);
    out.implicit(ELEMENT_ID, id);
    out.head(ELEMENT_COMPUTE_NODE, sizes.node);
    out.implicit(NODE_NAME, name);
}

}  // namespace

void append_branch(wire::Bytes& bytes, const Branch& b) {
    const auto format = static_cast<std::uint32_t>(b.output_format);
    const std::size_t protocol_size = b.protocol ? 1 + wire::varint_size(b.protocol) : 0;
    // The rate limit is rare and small: the engine writes it.
    const wire::Bytes limit = b.rate_limiting ? wire::encode_length_delimited(*b.rate_limiting) : wire::Bytes{};
    // What follows the configuration, to the element's end.
    std::size_t after = (format ? 1 + wire::varint_size(format) : 0) + field_size(protocol_size) +
                        implicit_field_size(b.attestation_specification_id.size());
    for (const std::string& d : b.dependencies) after += field_size(d.size());
    const std::size_t branch = implicit_field_size(b.config.size()) + after;
    if (b.rate_limiting) after += 1 + limit.size();
    const Sizes sizes = element_sizes(b.id, b.name, field_size(branch) + (b.rate_limiting ? 1 + limit.size() : 0));

    // The configuration (a script or a package archive, often most of the element) is copied in
    // once, where making room for it first would also clear it.
    Out out = grow(bytes, field_size(sizes.element) - b.config.size() - after);
    append_element_head(out, b.id, b.name, sizes);
    out.head(NODE_BRANCH, branch);
    if (!b.config.empty()) out.head(CONFIG, b.config.size());
    assert(out.end() == bytes.data() + bytes.size());
    bytes.insert(bytes.end(), b.config.begin(), b.config.end());

    out = grow(bytes, after);
    for (const std::string& d : b.dependencies) out.field(DEPENDENCIES, d);
    if (format) out.varint_field(OUTPUT_FORMAT, format);
    out.head(PROTOCOL, protocol_size);
    if (b.protocol) out.varint_field(PROTOCOL_VERSION, b.protocol);
    out.implicit(ATTESTATION_ID, b.attestation_specification_id);
    if (b.rate_limiting) {
        const std::uint8_t key = len_key(NODE_RATE_LIMITING);
        out.bytes(&key, 1);
        out.bytes(limit.data(), limit.size());  // with its length
    }
    assert(out.end() == bytes.data() + bytes.size());
}

Writer::Writer(std::size_t gap, std::size_t capacity) {
    bytes_.reserve(std::max(gap, capacity));
    bytes_.resize(gap);
}

void Writer::reserve_more(std::size_t n) {
    if (const std::size_t needed = bytes_.size() + n; needed > bytes_.capacity()) {
        bytes_.reserve(std::max(needed, 2 * bytes_.capacity()));
    }
}

void Writer::add(const dr::ConfigurationElement& element) {
    const wire::Bytes encoded = wire::encode_length_delimited(element);
    reserve_more(1 + encoded.size());
    starts_.push_back(bytes_.size());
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
    Out out = grow(bytes_, field_size(sizes.element));
    append_element_head(out, id, name, sizes);
    out.head(NODE_LEAF, leaf);
    if (is_required) out.varint_field(LEAF_IS_REQUIRED, 1);
    assert(out.end() == bytes_.data() + bytes_.size());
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
