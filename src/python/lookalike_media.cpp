// Lookalike media rooms: each function hands its arguments to one front-end operation.
#include "python/functions.hpp"
#include "zrc/lookalike_media/data_room/data_room.hpp"
#include "zrc/lookalike_media/request/request.hpp"
#include "zrc/lookalike_media/response/response.hpp"

namespace zantrel_dav_compiler {

namespace lm = zrc::lookalike_media::data_room;

Bytes compile_lookalike_media_data_room_serialized(std::string input) {
    return lm::compile_lookalike_media_data_room_serialized(input);
}

std::string create_lookalike_media_data_room_serialized(std::string input) {
    return lm::create_lookalike_media_data_room_serialized(input);
}

std::vector<std::string> get_lookalike_media_data_room_features_serialized(std::string input) {
    return lm::get_lookalike_media_data_room_features_serialized(input);
}

std::string get_lookalike_media_data_room_consumed_datasets_serialized(std::string lm_dav_serialized) {
    return lm::get_lookalike_media_data_room_consumed_datasets_serialized(lm_dav_serialized);
}

Bytes compile_lookalike_media_request_serialized(std::string input, BytesView user_auth_serialized) {
    return zrc::lookalike_media::request::compile_serialized(input, user_auth_serialized);
}

std::string decompile_lookalike_media_response_serialized(std::string input, BytesView rnx_response_serialized) {
    return zrc::lookalike_media::response::decompile_serialized(input, rnx_response_serialized);
}

}  // namespace zantrel_dav_compiler
