// The driver's answers to lookalike media requests: the media rooms' one decoding, with the
// fetched room read, recompiled and written as a lookalike room document.
#include "json/json.hpp"
#include "zrc/error/convert.hpp"
#include "zrc/lookalike_media/compiler/request.hpp"
#include "zrc/media_insights/response/response.hpp"

namespace zrc::lookalike_media::compiler {

std::string decompile_lookalike_media_response_serialized(std::string_view text, std::span<const std::uint8_t> bytes) {
    LookalikeMediaRequest request;
    try {
        request = LookalikeMediaRequest::from_json(text);
    } catch (const json::Error& e) {
        throw error::from(e);
    }
    return media_insights::response::decompile(
        kind_of(request), bytes,
        [](json::Writer& w, const std::vector<std::uint8_t>& representation,
           const kelvo_data_room_api::proto::data_room::DataRoom& retrieved) {
            LookalikeMediaDataRoom room;
            try {
                room = LookalikeMediaDataRoom::from_json(representation);
            } catch (const json::Error& e) {
                throw error::from(e);
            }
            media_insights::response::require_reproduced(retrieved, compile_lookalike_media_data_room(room));
            w.plain_key("dataRoom");
            json_write(w, room);
        });
}

}  // namespace zrc::lookalike_media::compiler
