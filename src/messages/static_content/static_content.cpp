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

wire::Bytes encode_static_content_worker_configuration(std::span<const std::uint8_t> content) {
    return wire::encode_length_delimited(static_content_worker::StaticContentWorkerConfiguration{
        static_content_worker::StaticContent{wire::Bytes(content.begin(), content.end())}});
}

}  // namespace zrc
