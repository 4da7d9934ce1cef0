// Audience Builder rooms and audiences: each room function hands its arguments to one front-end
// operation.
#include "python/documents.hpp"
#include "python/functions.hpp"
#include "zrc/ab_media/audience/payloads.hpp"
#include "zrc/ab_media/audience/walk.hpp"
#include "zrc/ab_media/data_room/data_room.hpp"
#include "zrc/ab_media/request/request.hpp"
#include "zrc/ab_media/response/response.hpp"
#include "zrc/data_lab/compiler/data_lab.hpp"

namespace zantrel_dav_compiler {

namespace ab_media {

using zrc::ab_media::audience::Audience;

// One audience per text, in order. The reader's message does not reach the caller: the first text
// that is not an audience fails the call with a fixed text and no prefix.
std::vector<Audience> to_audience_vec(const StrViews& texts) {
    std::vector<Audience> audiences;
    audiences.reserve(texts.texts.size());
    try {
        for (const auto text : texts.texts) audiences.push_back(zrc::ab_media::audience::read_audience(text));
    } catch (const zrc::json::Error&) {
        throw CompilerPyError("Failed to convert audience");
    }
    return audiences;
}

}  // namespace ab_media

namespace ab_room = zrc::ab_media::data_room;

Bytes compile_ab_media_dav_serialized(std::string input) { return ab_room::compile_serialized(input); }

std::string create_ab_media_dav_serialized(std::string input) { return ab_room::create_serialized(input); }

bool is_data_lab_compatible_with_ab_media_dav_serialized(std::string serialized_data_lab,
                                                         std::string serialized_ab_media_dav) {
    return zrc::data_lab::compiler::is_data_lab_compatible_with_ab_media_dav_serialized(serialized_data_lab,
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
    return write_output(ab_room::convert_any_to_latest(read_input<ab_room::AbMediaDav>(input)), "Audience Builder DAV");
}

std::string get_ab_media_data_room_requirements_serialized(std::string input) {
    return ab_room::get_requirements_serialized(input);
}

std::string get_parameter_payloads(std::string_view target_ref, const StrViews& audiences) {
    const auto payloads =
        zrc::ab_media::audience::get_parameter_payloads(target_ref, ab_media::to_audience_vec(audiences));
    try {
        return zrc::json::to_string(payloads);
    } catch (const zrc::json::Error&) {
        throw CompilerPyError("Failed to serialize parameter payloads");
    }
}

bool does_audience_depend_on_lookalike_audience(std::string_view target_ref, const StrViews& audiences) {
    return zrc::ab_media::audience::does_audience_depend_on_lookalike_audience(target_ref,
                                                                              ab_media::to_audience_vec(audiences));
}

// The ids in the order the walk first reaches them.
std::vector<std::string> get_audience_dependencies(std::string_view target_ref, const StrViews& audiences) {
    return zrc::ab_media::audience::get_audience_dependencies(target_ref, ab_media::to_audience_vec(audiences), {});
}

}  // namespace zantrel_dav_compiler
