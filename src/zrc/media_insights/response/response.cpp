#include "zrc/media_insights/response/response.hpp"

#include "json/writer.hpp"
#include "zrc/media/response.hpp"
#include "zrc/media_insights/request/request.hpp"
#include "zrc/versioned/dispatch.hpp"

namespace zrc::media_insights::response {

namespace rnx = kelvo_rnx_driver_api::proto::rnx;
namespace answers = media::answers;

std::string decompile_serialized(std::string_view text, std::span<const std::uint8_t> bytes) {
    const request::Kind& kind = request::kind_of(versioned::read_or_throw<request::MediaInsightsRequest>(text));
    return answers::decompile(kind, bytes, {"MediaResponse", answers::PUBLISHED},
                              [](json::Writer& w, const rnx::RetrieveDataRoomResponse& answer) {
                                  answers::write_retrieved<data_room::MediaInsightsDav>(
                                      w, answer, "Media",
                                      [](const data_room::MediaInsightsDav& room) { return data_room::compile(room); });
                              });
}

}  // namespace zrc::media_insights::response
