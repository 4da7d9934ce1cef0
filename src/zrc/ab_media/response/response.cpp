#include "zrc/ab_media/response/response.hpp"

#include <string>
#include <utility>

#include "zrc/ab_media/request/request.hpp"
#include "zrc/media/response.hpp"
#include "zrc/versioned/dispatch.hpp"

namespace zrc::ab_media::response {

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
    return answers::decompile<data_room::AbMediaDav, &data_room::compile>(
        {kind.key, kind.name, kind.action, node}, bytes, {"AbMediaResponse", PUBLISHED, "Audience Builder"});
}

}  // namespace zrc::ab_media::response
