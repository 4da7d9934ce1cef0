#include "messages/static_content/static_content.hpp"

#include "wire/schema.hpp"
#include "wire/varint.hpp"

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

// Written directly, as the engine would write it: the content is usually a whole embedded script
// or package archive, copied here once where a message holding it would be copied three times.
wire::Bytes encode_static_content_worker_configuration(std::span<const std::uint8_t> content) {
    wire::Bytes out = static_content_worker_configuration_head(content.size());
    out.reserve(out.size() + content.size());
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

wire::Bytes static_content_worker_configuration_head(std::size_t n) {
    constexpr std::uint8_t CONTENT_CASE = 2 << 3 | 2;  // StaticContentWorkerConfiguration.Content
    constexpr std::uint8_t CONTENT = 1 << 3 | 2;       // StaticContent.content
    const std::size_t inner = wire::implicit_field_size(n);  // empty bytes are left out
    const std::size_t outer = wire::field_size(inner);
    wire::Bytes out;
    out.reserve(wire::varint_size(outer) + outer - n);
    wire::append_varint(out, outer);
    out.push_back(CONTENT_CASE);
    wire::append_varint(out, inner);
    if (n) {
        out.push_back(CONTENT);
        wire::append_varint(out, n);
    }
    return out;
}

}  // namespace zrc
