#include "zrc/media/response.hpp"

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "codec/hex.hpp"
#include "json/writer.hpp"
#include "wire/message.hpp"
#include "zrc/error/convert.hpp"
#include "zrc/error/error.hpp"

namespace zrc::media::answers {

namespace rnx = kelvo_rnx_driver_api::proto::rnx;
using error::CompileError;
using request::Action;

namespace {

template <class Answer>
const Answer* answer_of(const rnx::rnx_response::RnxResponse& response) {
    return std::get_if<Answer>(&response);
}

// Appends ", LABEL: VALUE" when VALUE is present.
void add_field(std::string& out, std::string_view label, const std::optional<std::string>& value) {
    if (!value) return;
    out.append(", ").append(label).append(": ").append(*value);
}

}  // namespace

rnx::rnx_response::RnxResponse decode(std::span<const std::uint8_t> bytes) {
    rnx::RnxResponse response;
    try {
        response = wire::decode_length_delimited<rnx::RnxResponse>(bytes);
    } catch (const wire::DecodeError& e) {
        throw error::from(e);  // "failed to decode Protobuf message: ..."
    }
    auto& answer = response.rnx_response;
    if (std::holds_alternative<std::monostate>(answer)) throw CompileError("rnx_response not set");
    // A text answer is the driver's failure report, whatever was asked.
    if (const auto* failure = std::get_if<std::string>(&answer)) throw CompileError(*failure);
    return std::move(answer);
}

bool expected(Action action, const rnx::rnx_response::RnxResponse& r) {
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

std::string flatten_validation_error(const rnx::DataRoomValidationError& error) {
    std::string out = error.message;
    add_field(out, "compute_node_id", error.compute_node_id);
    add_field(out, "user_permission_id", error.user_permission_id);
    if (error.permission_index) add_field(out, "permission_index", std::to_string(*error.permission_index));
    add_field(out, "attestation_specification_id", error.attestation_specification_id);
    // The label's spelling is part of the texts callers match.
    add_field(out, "authentication_method_iid", error.authentication_method_id);
    return out;
}

void write_created(json::Writer& w, const rnx::CreateDataRoomResponse& answer) {
    const auto& result = answer.create_data_room_response;
    if (const auto* id = std::get_if<wire::Bytes>(&result)) {
        w.plain_key("dataRoomId");
        w.string(codec::hex_encode(*id));
    } else if (const auto* refusal = std::get_if<rnx::DataRoomValidationError>(&result)) {
        throw CompileError(flatten_validation_error(*refusal));
    } else {
        throw CompileError("create_data_room_response not set");
    }
}

void write_published(json::Writer& w, const rnx::RetrievePublishedDatasetsResponse& answer,
                     std::span<const std::pair<std::string_view, std::string_view>> leaves) {
    std::vector<std::optional<std::string>> hashes(leaves.size());
    for (const rnx::PublishedDataset& dataset : answer.published_datasets) {
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            if (dataset.leaf_id == leaves[i].second) hashes[i] = codec::hex_encode(dataset.dataset_hash);
        }
    }
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        w.plain_key(leaves[i].first);
        json_write(w, hashes[i]);
    }
}

std::string decompile(const request::Kind& kind, std::span<const std::uint8_t> bytes, const Answers& answers,
                      RetrievedWriter write_retrieved) {
    const auto answer = decode(bytes);
    if (!expected(kind.action, answer)) {
        throw CompileError("Unexpected RnxResponse, cannot decompile as " + std::string(answers.response));
    }
    json::Writer w;
    w.begin_object();
    w.plain_key(kind.key);
    w.begin_object();
    switch (kind.action) {
        case Action::publish_room: write_created(w, *answer_of<rnx::CreateDataRoomResponse>(answer)); break;
        case Action::retrieve_room: write_retrieved(w, *answer_of<rnx::RetrieveDataRoomResponse>(answer)); break;
        case Action::list_datasets:
            write_published(w, *answer_of<rnx::RetrievePublishedDatasetsResponse>(answer), answers.published);
            break;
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

}  // namespace zrc::media::answers
