// Lookalike media rooms.
#include "python/functions.hpp"

namespace zantrel_dav_compiler {

Bytes compile_lookalike_media_data_room_serialized(std::string) { not_built(); }

std::string create_lookalike_media_data_room_serialized(std::string) { not_built(); }

std::vector<std::string> get_lookalike_media_data_room_features_serialized(std::string) { not_built(); }

std::string get_lookalike_media_data_room_consumed_datasets_serialized(std::string) { not_built(); }

Bytes compile_lookalike_media_request_serialized(std::string, BytesView) { not_built(); }

std::string decompile_lookalike_media_response_serialized(std::string, BytesView) { not_built(); }

}  // namespace zantrel_dav_compiler
