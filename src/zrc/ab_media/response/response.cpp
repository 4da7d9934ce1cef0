#include "zrc/ab_media/response/response.hpp"

#include <string>
#include <utility>

#include "json/writer.hpp"
#include "wire/message.hpp"
#include "zrc/ab_media/request/request.hpp"
#include "zrc/error/convert.hpp"
#include "zrc/error/error.hpp"
#include "zrc/media/response.hpp"
#include "zrc/versioned/dispatch.hpp"

namespace zrc::ab_media::response {

namespace rnx = kelvo_rnx_driver_api::proto::rnx;
namespace answers = media::answers;

namespace {

// The datasets of a room's leaves, in the order of the answer's members.
constexpr std::pair<std::string_view, std::string_view> PUBLISHED[] = {
    {"audiencesDatasetHashHex", "audiences"},
    {"matchingDatasetHashHex", "matching"},
    {"demographicsDatasetHashHex", "demographics"},
    {"segmentsDatasetHashHex", "segments"},
    {"embeddingsDatasetHashHex", "embeddings"},
};

}  // namespace

std::string decompile_serialized(std::string_view text, std::span<const std::uint8_t> bytes) {
    const request::Kind& kind = request::kind_of(versioned::read_or_throw<request::AbMediaRequest>(text));
    // A computation's answer names the node it ran, which a report kind derives from its target.
    const std::string node = request::compute_node_name(kind);
    return answers::decompile({kind.key, kind.action, node}, bytes, {"AbMediaResponse", PUBLISHED},
                              [](json::Writer& w, const rnx::RetrieveDataRoomResponse& answer) {
                                  answers::write_retrieved<data_room::AbMediaDav>(
                                      w, answer, "Audience Builder",
                                      [](const data_room::AbMediaDav& room) { return data_room::compile(room); });
                              });
}

}  // namespace zrc::ab_media::response
