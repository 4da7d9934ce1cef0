#include "messages/static_content/static_content.hpp"

#include "wire/schema.hpp"

namespace zrc::static_content_worker {

namespace w = zrc::wire;

const w::MessageInfo& EmptyContent::wire_info() {
    static const auto info = w::message<EmptyContent>("EmptyContent");
    return info;
}

const w::MessageInfo& StaticContent::wire_info() {
    static const auto info = w::message<StaticContent>("StaticContent", w::field(1, "content", &StaticContent::content));
    return info;
}

const w::MessageInfo& StaticContentWorkerConfiguration::wire_info() {
    static const auto info = w::message<StaticContentWorkerConfiguration>("StaticContentWorkerConfiguration",
        w::oneof("configuration", &StaticContentWorkerConfiguration::configuration, {{1, "Empty"}, {2, "Content"}}));
    return info;
}

}  // namespace zrc::static_content_worker

namespace zrc {

wire::Bytes encode_static_content_worker_configuration(const static_content_worker::StaticContentWorkerConfiguration& c) {
    return wire::encode_length_delimited(c);
}

namespace {

std::size_t varint_size(std::size_t v) {
    std::size_t n = 1;
    for (; v >= 0x80; v >>= 7) ++n;
    return n;
}

void put_varint(wire::Bytes& out, std::size_t v) {
    for (; v >= 0x80; v >>= 7) out.push_back(static_cast<std::uint8_t>(v | 0x80));
    out.push_back(static_cast<std::uint8_t>(v));
}

}  // namespace

// Static content makes up most of a compiled room's bytes (scripts and packages, many of them the
// same asset again and again): it is copied once, behind the heads of the two messages around it,
// where building the message would copy it into the message, then into the encoder, then out.
wire::Bytes encode_static_content_worker_configuration(std::span<const std::uint8_t> content) {
    // StaticContent: field 1 (bytes), left out when empty.
    const std::size_t n = content.size();
    const std::size_t inner = n == 0 ? 0 : 1 + varint_size(n) + n;
    // StaticContentWorkerConfiguration: the oneof's case 2, written even when empty.
    const std::size_t outer = 1 + varint_size(inner) + inner;
    wire::Bytes out;
    out.reserve(varint_size(outer) + outer);
    put_varint(out, outer);
    out.push_back(0x12);  // field 2, length-delimited
    put_varint(out, inner);
    if (n != 0) {
        out.push_back(0x0a);  // field 1, length-delimited
        put_varint(out, n);
        out.insert(out.end(), content.begin(), content.end());
    }
    return out;
}

}  // namespace zrc
