#include "zrc/ab_media/response/response.hpp"

#include <utility>

#include "codec/hex.hpp"
#include "json/writer.hpp"
#include "wire/message.hpp"
#include "zrc/ab_media/request/request.hpp"
#include "zrc/error/convert.hpp"
#include "zrc/error/error.hpp"
#include "zrc/media_insights/response/response.hpp"

namespace zrc::ab_media::response {

namespace rnx = kelvo_rnx_driver_api::proto::rnx;
using error::CompileError;
using request::Action;
namespace answers = media_insights::response::answers;

namespace {

// The datasets of a room's leaves, in the order of the answer's members.
constexpr std::pair<std::string_view, std::string_view> PUBLISHED[] = {
    {"audiencesDatasetHashHex", "audiences"},
    {"matchingDatasetHashHex", "matching"},
    {"demographicsDatasetHashHex", "demographics"},
    {"segmentsDatasetHashHex", "segments"},
    {"embeddingsDatasetHashHex", "embeddings"},
};

template <class Answer>
const Answer* answer_of(const rnx::rnx_response::RnxResponse& response) {
    return std::get_if<Answer>(&response);
}

}  // namespace

std::string decompile_serialized(std::string_view text, std::span<const std::uint8_t> bytes) {
    request::AbMediaRequest request;
    try {
        request = request::AbMediaRequest::from_json(text);
    } catch (const json::Error& e) {
        throw error::from(e);
    }
    const auto answer = answers::decode(bytes);
    const request::Kind& kind = request::kind_of(request);
    if (!answers::expected(kind.action, answer)) {
        throw CompileError("Unexpected RnxResponse, cannot decompile as AbMediaResponse");
    }

    json::Writer w;
    w.begin_object();
    w.plain_key(kind.key);
    w.begin_object();
    switch (kind.action) {
        case Action::publish_room: answers::write_created(w, *answer_of<rnx::CreateDataRoomResponse>(answer)); break;
        case Action::retrieve_room:
            answers::write_retrieved<data_room::AbMediaDav>(w, *answer_of<rnx::RetrieveDataRoomResponse>(answer), "Audience Builder",
                                         [](const data_room::AbMediaDav& room) { return data_room::compile(room); });
            break;
        case Action::list_datasets:
            answers::write_published(w, *answer_of<rnx::RetrievePublishedDatasetsResponse>(answer), PUBLISHED);
            break;
        case Action::execute:
            w.plain_key("computeNodeName");
            w.string(request::compute_node_name(kind));
            w.plain_key("jobIdHex");
            w.string(codec::hex_encode(answer_of<rnx::ExecuteComputeResponse>(answer)->job_id));
            break;
        case Action::publish_dataset:
        case Action::unpublish_dataset: break;
    }
    w.end_object();
    w.end_object();
    return w.take();
}

}  // namespace zrc::ab_media::response
