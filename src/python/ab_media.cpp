// Audience Builder rooms and audiences.
#include "python/functions.hpp"

namespace zantrel_dav_compiler {

Bytes compile_ab_media_dav_serialized(std::string) { not_built(); }

std::string create_ab_media_dav_serialized(std::string) { not_built(); }

bool is_data_lab_compatible_with_ab_media_dav_serialized(std::string, std::string) { not_built(); }

std::vector<std::string> get_ab_media_dav_features_serialized(std::string) { not_built(); }

Bytes compile_ab_media_request_serialized(std::string, BytesView) { not_built(); }

std::string decompile_ab_media_response_serialized(std::string, BytesView) { not_built(); }

std::string upgrade_ab_media_dav_to_latest(std::string) { not_built(); }

std::string get_ab_media_data_room_requirements_serialized(std::string) { not_built(); }

std::string get_parameter_payloads(std::string, std::vector<std::string>) { not_built(); }

bool does_audience_depend_on_lookalike_audience(std::string, std::vector<std::string>) { not_built(); }

std::vector<std::string> get_audience_dependencies(std::string, std::vector<std::string>) { not_built(); }

}  // namespace zantrel_dav_compiler
