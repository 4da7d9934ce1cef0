#include "zrc/media_insights/response/response.hpp"

#include "zrc/media/response.hpp"
#include "zrc/media_insights/request/request.hpp"
#include "zrc/versioned/dispatch.hpp"

namespace zrc::media_insights::response {

std::string decompile_serialized(std::string_view text, std::span<const std::uint8_t> bytes) {
    const media::request::Kind& kind = request::kind_of(versioned::read_or_throw<request::MediaInsightsRequest>(text));
    return media::answers::decompile<data_room::MediaInsightsDav, &data_room::compile>(kind, bytes,
                                                                                      media::answers::MEDIA);
}

}  // namespace zrc::media_insights::response
