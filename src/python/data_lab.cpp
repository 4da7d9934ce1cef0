// Data labs, and the node-name lookup of a data lab node kind, whose whole logic is here.
#include <algorithm>
#include <string_view>
#include <utility>

#include "python/functions.hpp"
#include "zrc/data_lab/data_room/data_lab.hpp"
#include "zrc/operations/operations.hpp"

namespace zantrel_dav_compiler {

namespace dl = zrc::data_lab::data_room;

Bytes compile_data_lab_serialized(std::string input) { return dl::compile_data_lab_serialized(input); }

// Data labs built with the feature "MDCR_DATA_NODE_NAMES" name their dataset nodes like the media
// rooms do; older ones keep the legacy names. Indexed by the DataLabNode value minus one.
std::string get_data_lab_node_id(DataLabNode input, std::vector<std::string> flags) {
    static constexpr std::string_view node_names[] = {"matching", "segments", "demographics", "embeddings",
                                                      "publisher_data_statistics"};
    static constexpr std::string_view legacy_names[] = {"dataset_users", "dataset_segments",
                                                        "dataset_demographics", "dataset_embeddings",
                                                        "publisher_data_statistics"};
    const bool named = std::ranges::find(flags, "MDCR_DATA_NODE_NAMES") != flags.end();
    return std::string((named ? node_names : legacy_names)[static_cast<int>(input) - 1]);
}

std::string create_data_lab_serialized(std::string input) { return dl::create_data_lab_serialized(input); }

std::vector<std::string> get_data_lab_features_serialized(std::string input) {
    return dl::get_data_lab_features_serialized(input);
}

bool is_data_lab_compatible_with_lookalike_media_dav_serialized(std::string serialized_data_lab,
                                                                std::string serialized_lm_dav) {
    return zrc::operations::is_data_lab_compatible_with_lookalike_media_dav_serialized(serialized_data_lab, serialized_lm_dav);
}

std::string update_data_lab_enclave_specifications_serialized(std::string data_lab, std::string driver_spec,
                                                              std::string python_spec,
                                                              std::string root_certificate_pem) {
    return dl::update_enclave_specifications_serialized(data_lab, driver_spec, python_spec,
                                                        std::move(root_certificate_pem));
}

std::string get_lookalike_media_node_names_from_data_lab_data_type(std::string input) {
    return zrc::operations::get_lookalike_media_node_names_from_data_lab_data_type(input);
}

bool is_data_lab_compatible_with_media_insights_dav_serialized(std::string serialized_data_lab,
                                                               std::string serialized_mi_dav) {
    return zrc::operations::is_data_lab_compatible_with_media_insights_dav_serialized(serialized_data_lab, serialized_mi_dav);
}

}  // namespace zantrel_dav_compiler
