// The driver's answers to lookalike media requests: the media rooms' one decoding, with the
// fetched room read, recompiled and written as a lookalike room document.
#include "zrc/lookalike_media/response/response.hpp"

#include "zrc/lookalike_media/request/request.hpp"
#include "zrc/media/response.hpp"
#include "zrc/versioned/dispatch.hpp"

namespace zrc::lookalike_media::response {

std::string decompile_serialized(std::string_view text, std::span<const std::uint8_t> bytes) {
    const media::request::Kind& kind = request::kind_of(versioned::read_or_throw<request::LookalikeMediaRequest>(text));
    return media::answers::decompile<data_room::LookalikeMediaDataRoom, &data_room::compile_lookalike_media_data_room>(
        kind, bytes, media::answers::MEDIA);
}

}  // namespace zrc::lookalike_media::response
