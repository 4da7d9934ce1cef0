// Audience Builder rooms and audiences: each room function hands its arguments to one front-end
// operation.
#include "python/functions.hpp"
#include "zrc/ab_media/data_room/data_room.hpp"
#include "zrc/ab_media/request/request.hpp"
#include "zrc/ab_media/response/response.hpp"
#include "zrc/operations/operations.hpp"

namespace zantrel_dav_compiler {

namespace ab_room = zrc::ab_media::data_room;

Bytes compile_ab_media_dav_serialized(std::string input) { return ab_room::compile_serialized(input); }

std::string create_ab_media_dav_serialized(std::string input) { return ab_room::create_serialized(input); }

bool is_data_lab_compatible_with_ab_media_dav_serialized(std::string serialized_data_lab,
                                                         std::string serialized_ab_media_dav) {
    return zrc::operations::is_data_lab_compatible_with_ab_media_dav_serialized(serialized_data_lab,
                                                                                serialized_ab_media_dav);
}

std::vector<std::string> get_ab_media_dav_features_serialized(std::string input) {
    return ab_room::get_features_serialized(input);
}

Bytes compile_ab_media_request_serialized(std::string input, BytesView user_auth_serialized) {
    return zrc::ab_media::request::compile_serialized(input, user_auth_serialized);
}

std::string decompile_ab_media_response_serialized(std::string input, BytesView rnx_response_serialized) {
    return zrc::ab_media::response::decompile_serialized(input, rnx_response_serialized);
}

std::string upgrade_ab_media_dav_to_latest(std::string input) {
    return zrc::operations::upgrade_ab_media_dav_to_latest(input);
}

std::string get_ab_media_data_room_requirements_serialized(std::string input) {
    return ab_room::get_requirements_serialized(input);
}

std::string get_parameter_payloads(std::string_view target_ref, const StrViews& audiences) {
    return zrc::operations::get_parameter_payloads(target_ref, audiences.texts);
}

bool does_audience_depend_on_lookalike_audience(std::string_view target_ref, const StrViews& audiences) {
    return zrc::operations::does_audience_depend_on_lookalike_audience(target_ref, audiences.texts);
}

std::vector<std::string> get_audience_dependencies(std::string_view target_ref, const StrViews& audiences) {
    return zrc::operations::get_audience_dependencies(target_ref, audiences.texts);
}

}  // namespace zantrel_dav_compiler
