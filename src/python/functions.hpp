#pragma once
// The module's 37 operations in native form, as the table in module.cpp registers them. Each
// extracts nothing and converts nothing: the binding layer hands it native arguments and turns
// its result (or the error it throws) into Python objects.
#include <string>
#include <vector>

#include "python/classes.hpp"
#include "python/kinds.hpp"

namespace zantrel_dav_compiler {

// The error an operation raises until its front end is built.
[[noreturn]] void not_built();

// Data science rooms and commits.
DataScienceCommitCompileOutput compile_data_science_commit(std::string_view input, CommitCompileContext context);
DataScienceDataRoomCompileOutput compile_data_science_data_room(std::string_view input);
std::string upgrade_data_science_data_room_to_latest(std::string_view input);
std::string verify_configuration_commit(Bytes low_level, Bytes high_level, CommitCompileContext context);
Utf8Text verify_data_room(ByteSequence low_level_data_room, std::vector<ByteSequence> low_level_commits,
                          ByteSequence high_level);

// Data labs.
Bytes compile_data_lab_serialized(std::string input);
std::string get_data_lab_node_id(DataLabNode input, std::vector<std::string> flags);
std::string create_data_lab_serialized(std::string input);
std::vector<std::string> get_data_lab_features_serialized(std::string input);
bool is_data_lab_compatible_with_lookalike_media_dav_serialized(std::string serialized_data_lab,
                                                                std::string serialized_lm_dav);
std::string update_data_lab_enclave_specifications_serialized(std::string data_lab, std::string driver_spec,
                                                              std::string python_spec,
                                                              std::string root_certificate_pem);
std::string get_lookalike_media_node_names_from_data_lab_data_type(std::string input);
bool is_data_lab_compatible_with_media_insights_dav_serialized(std::string serialized_data_lab,
                                                               std::string serialized_mi_dav);

// Lookalike media rooms.
Bytes compile_lookalike_media_data_room_serialized(std::string input);
std::string create_lookalike_media_data_room_serialized(std::string input);
std::vector<std::string> get_lookalike_media_data_room_features_serialized(std::string input);
std::string get_lookalike_media_data_room_consumed_datasets_serialized(std::string lm_dav_serialized);
Bytes compile_lookalike_media_request_serialized(std::string input, BytesView user_auth_serialized);
std::string decompile_lookalike_media_response_serialized(std::string input, BytesView rnx_response_serialized);

// Media insights rooms.
Bytes compile_media_insights_dav_serialized(std::string input);
std::string create_media_insights_dav_serialized(std::string input);
std::vector<std::string> get_media_insights_dav_features_serialized(std::string input);
Bytes compile_media_insights_request_serialized(std::string input, BytesView user_auth_serialized);
std::string decompile_media_insights_response_serialized(std::string input, BytesView rnx_response_serialized);
std::string upgrade_media_insights_dav_to_latest(std::string input);
std::string get_media_insights_data_room_requirements_serialized(std::string input);

// Audience Builder rooms and audiences.
Bytes compile_ab_media_dav_serialized(std::string input);
std::string create_ab_media_dav_serialized(std::string input);
bool is_data_lab_compatible_with_ab_media_dav_serialized(std::string serialized_data_lab,
                                                         std::string serialized_ab_media_dav);
std::vector<std::string> get_ab_media_dav_features_serialized(std::string input);
Bytes compile_ab_media_request_serialized(std::string input, BytesView user_auth_serialized);
std::string decompile_ab_media_response_serialized(std::string input, BytesView rnx_response_serialized);
std::string upgrade_ab_media_dav_to_latest(std::string input);
std::string get_ab_media_data_room_requirements_serialized(std::string input);
std::string get_parameter_payloads(std::string_view target_ref, const StrViews& audiences);
bool does_audience_depend_on_lookalike_audience(std::string_view target_ref, const StrViews& audiences);
std::vector<std::string> get_audience_dependencies(std::string_view target_ref, const StrViews& audiences);

}  // namespace zantrel_dav_compiler
