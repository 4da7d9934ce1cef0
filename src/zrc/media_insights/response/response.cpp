#include "zrc/media_insights/response/response.hpp"

#include <array>
#include <optional>
#include <utility>

#include "codec/hex.hpp"
#include "json/writer.hpp"
#include "wire/message.hpp"
#include "zrc/error/convert.hpp"
#include "zrc/error/error.hpp"
#include "zrc/media_insights/request/request.hpp"

namespace zrc::media_insights::response {

namespace rnx = kelvo_rnx_driver_api::proto::rnx;
using error::CompileError;
using request::Action;

namespace {

// The datasets of a room's leaves, in the order of the answer's members.
constexpr std::pair<std::string_view, std::string_view> PUBLISHED[] = {
    {"advertiserDatasetHashHex", "audiences"},
    {"publisherDatasetHashHex", "matching"},
    {"demographicsDatasetHashHex", "demographics"},
    {"segmentsDatasetHashHex", "segments"},
    {"embeddingsDatasetHashHex", "embeddings"},
};

// The answer arm each action expects.
template <class Answer>
const Answer* answer_of(const rnx::rnx_response::RnxResponse& response) {
    return std::get_if<Answer>(&response);
}

bool expected_arm(Action action, const rnx::rnx_response::RnxResponse& r) {
    switch (action) {
        case Action::publish_room: return answer_of<rnx::CreateDataRoomResponse>(r) != nullptr;
        case Action::retrieve_room: return answer_of<rnx::RetrieveDataRoomResponse>(r) != nullptr;
        case Action::publish_dataset: return answer_of<rnx::PublishDatasetResponse>(r) != nullptr;
        case Action::unpublish_dataset: return answer_of<rnx::UnpublishDatasetResponse>(r) != nullptr;
        case Action::list_datasets: return answer_of<rnx::RetrievePublishedDatasetsResponse>(r) != nullptr;
        case Action::execute: return answer_of<rnx::ExecuteComputeResponse>(r) != nullptr;
    }
    return false;
}

void created(json::Writer& w, const rnx::CreateDataRoomResponse& answer) {
    const auto& result = answer.create_data_room_response;
    if (const auto* id = std::get_if<wire::Bytes>(&result)) {
        w.plain_key("dataRoomId");
        w.string(codec::hex_encode(*id));
    } else if (const auto* refusal = std::get_if<rnx::DataRoomValidationError>(&result)) {
        throw CompileError(data_room::flatten_validation_error(*refusal));
    } else {
        throw CompileError("create_data_room_response not set");
    }
}

// The room fetched: the room kind reads and writes it from its high-level representation.
void retrieved(json::Writer& w, const rnx::RetrieveDataRoomResponse& answer, RetrievedRoomWriter write) {
    if (!answer.data_room) throw CompileError("data_room not set");
    if (!answer.high_level_representation)
        throw CompileError("High-level representation not set in DAV, cannot interpret as Media DAV");
    write(w, *answer.high_level_representation, *answer.data_room);
}

void listed(json::Writer& w, const rnx::RetrievePublishedDatasetsResponse& answer) {
    std::array<std::optional<std::string>, std::size(PUBLISHED)> hashes;
    for (const rnx::PublishedDataset& dataset : answer.published_datasets) {
        for (std::size_t i = 0; i < std::size(PUBLISHED); ++i) {
            if (dataset.leaf_id == PUBLISHED[i].second) hashes[i] = codec::hex_encode(dataset.dataset_hash);
        }
    }
    for (std::size_t i = 0; i < std::size(PUBLISHED); ++i) {
        w.plain_key(PUBLISHED[i].first);
        json_write(w, hashes[i]);
    }
}

}  // namespace

void require_reproduced(const kelvo_data_room_api::proto::data_room::DataRoom& retrieved,
                        const kelvo_data_room_api::proto::data_room::DataRoom& recompiled) {
    if (recompiled == retrieved) return;
    throw CompileError("The recompiled Media DAV representation did not reproduce, verification failed\nGot:\n" +
                       wire::debug_pretty(retrieved) + "\nRecompiled:\n" + wire::debug_pretty(recompiled));
}

std::string decompile(const request::Kind& kind, std::span<const std::uint8_t> bytes, RetrievedRoomWriter write_room) {
    rnx::RnxResponse response;
    try {
        response = wire::decode_length_delimited<rnx::RnxResponse>(bytes);
    } catch (const wire::DecodeError& e) {
        throw error::CompileError(e.text());  // "failed to decode Protobuf message: ..."
    }
    const auto& answer = response.rnx_response;
    if (std::holds_alternative<std::monostate>(answer)) throw CompileError("rnx_response not set");
    if (const auto* failure = std::get_if<std::string>(&answer)) throw CompileError(*failure);
    if (!expected_arm(kind.action, answer)) throw CompileError("Unexpected RnxResponse, cannot decompile as MediaResponse");

    json::Writer w;
    w.begin_object();
    w.plain_key(kind.key);
    w.begin_object();
    switch (kind.action) {
        case Action::publish_room: created(w, *answer_of<rnx::CreateDataRoomResponse>(answer)); break;
        case Action::retrieve_room: retrieved(w, *answer_of<rnx::RetrieveDataRoomResponse>(answer), write_room); break;
        case Action::list_datasets: listed(w, *answer_of<rnx::RetrievePublishedDatasetsResponse>(answer)); break;
        case Action::execute:
            w.plain_key("computeNodeName");
            w.string(kind.target);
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

std::string decompile_serialized(std::string_view text, std::span<const std::uint8_t> bytes) {
    request::MediaInsightsRequest request;
    try {
        request = request::MediaInsightsRequest::from_json(text);
    } catch (const json::Error& e) {
        throw error::from(e);
    }
    return decompile(request::kind_of(request), bytes,
                     [](json::Writer& w, const std::vector<std::uint8_t>& representation,
                        const kelvo_data_room_api::proto::data_room::DataRoom& retrieved) {
                         data_room::MediaInsightsDav room;
                         try {
                             room = data_room::MediaInsightsDav::from_json(representation);
                         } catch (const json::Error& e) {
                             throw error::from(e);
                         }
                         require_reproduced(retrieved, data_room::compile(room));
                         w.plain_key("dataRoom");
                         json_write(w, room);
                     });
}

}  // namespace zrc::media_insights::response
