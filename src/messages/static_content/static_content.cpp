#include "messages/static_content/static_content.hpp"

#include "wire/schema.hpp"
#include "wire/frame.hpp"

namespace zrc::static_content_worker {

namespace w = zrc::wire;

const w::MessageInfo& EmptyContent::wire_info() {
    static const auto info = w::message<EmptyContent>("EmptyContent");
    return info;
}

const w::MessageInfo& StaticContent::wire_info() {
    static const auto info = w::message<StaticContent>("StaticContent", w::field(static_content::CONTENT, "content", &StaticContent::content));
    return info;
}

const w::MessageInfo& StaticContentWorkerConfiguration::wire_info() {
    static const auto info = w::message<StaticContentWorkerConfiguration>("StaticContentWorkerConfiguration",
        w::oneof("configuration", &StaticContentWorkerConfiguration::configuration,
                 {{static_content_worker_configuration::EMPTY, "Empty"}, {static_content_worker_configuration::CONTENT, "Content"}}));
    return info;
}

}  // namespace zrc::static_content_worker

namespace zrc {

wire::Bytes encode_static_content_worker_configuration(const static_content_worker::StaticContentWorkerConfiguration& c) {
    return wire::encode_length_delimited(c);
}

namespace {

// The size of the configuration's bytes before a content of N bytes.
std::size_t head_size(std::size_t n) {
    const std::size_t inner = wire::implicit_field_size(n);  // empty bytes are left out
    return wire::varint_size(wire::field_size(inner)) + wire::field_size(inner) - n;
}

// Writes the configuration's bytes before a content of N bytes, head_size(N) of them.
void write_head(wire::Cursor& c, std::size_t n) {
    namespace scw = static_content_worker;
    const std::size_t inner = wire::implicit_field_size(n);
    c.varint(wire::field_size(inner));
    c.head(scw::static_content_worker_configuration::CONTENT, inner);
    if (n) c.head(scw::static_content::CONTENT, n);
}

}  // namespace

// Written directly, as the engine would write it: the content is usually a whole embedded script
// or package archive, copied here once where a message holding it would be copied three times.
wire::Bytes encode_static_content_worker_configuration(std::span<const std::uint8_t> content) {
    wire::Bytes out;
    out.reserve(head_size(content.size()) + content.size());
    wire::Cursor c = wire::Cursor::append(out, head_size(content.size()));
    write_head(c, content.size());
    out.insert(out.end(), content.begin(), content.end());
    return out;
}

StaticContentHead static_content_worker_configuration_head(std::size_t n) {
    StaticContentHead head{{}, head_size(n)};
    wire::Cursor c(head.bytes.data());
    write_head(c, n);
    return head;
}

}  // namespace zrc
