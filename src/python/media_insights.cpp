// Media insights rooms.
#include "python/functions.hpp"

namespace zantrel_dav_compiler {

Bytes compile_media_insights_dav_serialized(std::string) { not_built(); }

std::string create_media_insights_dav_serialized(std::string) { not_built(); }

std::vector<std::string> get_media_insights_dav_features_serialized(std::string) { not_built(); }

Bytes compile_media_insights_request_serialized(std::string, BytesView) { not_built(); }

std::string decompile_media_insights_response_serialized(std::string, BytesView) { not_built(); }

std::string upgrade_media_insights_dav_to_latest(std::string) { not_built(); }

std::string get_media_insights_data_room_requirements_serialized(std::string) { not_built(); }

}  // namespace zantrel_dav_compiler
