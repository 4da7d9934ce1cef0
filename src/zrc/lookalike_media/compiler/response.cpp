// The driver's answers to lookalike media requests: the media rooms' one decoding, with the
// fetched room read, recompiled and written as a lookalike room document.
#include "zrc/lookalike_media/compiler/request.hpp"
#include "zrc/media/response.hpp"
#include "zrc/versioned/dispatch.hpp"

namespace zrc::lookalike_media::compiler {

namespace answers = media::answers;

std::string decompile_lookalike_media_response_serialized(std::string_view text, std::span<const std::uint8_t> bytes) {
    const Kind& kind = kind_of(versioned::read_or_throw<LookalikeMediaRequest>(text));
    return answers::decompile(
        kind, bytes, {"MediaResponse", media::answers::PUBLISHED},
        [](json::Writer& w, const kelvo_rnx_driver_api::proto::rnx::RetrieveDataRoomResponse& answer) {
            answers::write_retrieved<LookalikeMediaDataRoom>(
                w, answer, "Media", [](const LookalikeMediaDataRoom& room) { return compile_lookalike_media_data_room(room); });
        });
}

}  // namespace zrc::lookalike_media::compiler
