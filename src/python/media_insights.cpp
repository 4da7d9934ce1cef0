// Media insights rooms: each function hands its arguments to one front-end operation.
#include "python/functions.hpp"
#include "zrc/media_insights/data_room/data_room.hpp"
#include "zrc/media_insights/request/request.hpp"
#include "zrc/media_insights/response/response.hpp"
#include "zrc/operations/operations.hpp"

namespace zantrel_dav_compiler {

namespace data_room = zrc::media_insights::data_room;

Bytes compile_media_insights_dav_serialized(std::string input) { return data_room::compile_serialized(input); }

std::string create_media_insights_dav_serialized(std::string input) { return data_room::create_serialized(input); }

std::vector<std::string> get_media_insights_dav_features_serialized(std::string input) {
    return data_room::get_features_serialized(input);
}

Bytes compile_media_insights_request_serialized(std::string input, BytesView user_auth_serialized) {
    return zrc::media_insights::request::compile_serialized(input, user_auth_serialized);
}

std::string decompile_media_insights_response_serialized(std::string input, BytesView rnx_response_serialized) {
    return zrc::media_insights::response::decompile_serialized(input, rnx_response_serialized);
}

std::string upgrade_media_insights_dav_to_latest(std::string input) {
    return zrc::operations::upgrade_media_insights_dav_to_latest(input);
}

std::string get_media_insights_data_room_requirements_serialized(std::string input) {
    return data_room::get_requirements_serialized(input);
}

}  // namespace zantrel_dav_compiler
