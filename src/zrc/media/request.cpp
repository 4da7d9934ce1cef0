#include "zrc/media/request.hpp"

#include <utility>

#include "codec/hex.hpp"
#include "wire/message.hpp"
#include "zrc/error/convert.hpp"

namespace zrc::media::request {

namespace rnx = kelvo_rnx_driver_api::proto::rnx;

wire::Bytes decode_hex(std::string_view text) {
    try {
        return codec::hex_decode(text);
    } catch (const codec::HexError& e) {
        throw error::from(e);
    }
}

rnx::rnx_request::RnxRequest compile_room_id(Action action, std::string_view leaf, const DataRoomId& r) {
    switch (action) {
        case Action::retrieve_room: return rnx::RetrieveDataRoomRequest{decode_hex(r.dataRoomIdHex)};
        case Action::list_datasets: return rnx::RetrievePublishedDatasetsRequest{decode_hex(r.dataRoomIdHex)};
        default: return rnx::UnpublishDatasetRequest{decode_hex(r.dataRoomIdHex), std::string(leaf)};
    }
}

rnx::PublishDatasetRequest compile_dataset(std::string_view leaf, const Dataset& r) {
    rnx::PublishDatasetRequest out;
    out.dataset_hash = decode_hex(r.datasetHashHex);
    out.data_room_id = decode_hex(r.dataRoomIdHex);
    out.leaf_id = std::string(leaf);
    out.encryption_key = decode_hex(r.encryptionKeyHex);
    out.scope_id = decode_hex(r.scopeIdHex);
    return out;
}

rnx::ExecuteComputeRequest compile_execution(std::string_view node, std::string_view data_room_id_hex,
                                             std::string_view scope_id_hex) {
    rnx::ExecuteComputeRequest out;
    out.data_room_id = decode_hex(data_room_id_hex);
    out.compute_node_ids = {std::string(node)};
    out.scope_id = decode_hex(scope_id_hex);
    return out;
}

wire::Bytes with_user_auth(rnx::rnx_request::RnxRequest request, std::span<const std::uint8_t> user_auth) {
    rnx::RnxRequest out;
    out.rnx_request = std::move(request);
    try {
        out.user_auth = wire::decode_length_delimited<rnx::UserAuth>(user_auth);
    } catch (const wire::DecodeError& e) {
        throw error::from(e);  // "failed to decode Protobuf message: ..."
    }
    return wire::encode_length_delimited(out);
}

}  // namespace zrc::media::request
