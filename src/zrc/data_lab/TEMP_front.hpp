#pragma once
// TEMPORARY: what the front-end session's first commit provides; removed at the merge.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "messages/data_room/data_room.hpp"
#include "zrc/format_types/format_types.hpp"
#include "zrc/validation_config/validation_config.hpp"

namespace zrc::data_lab::compiler {
void check_num_embeddings(std::uint64_t n);
}
namespace zrc::data_lab::v0::P {
kelvo_data_room_api::proto::data_room::Permission execute_compute(std::string_view node_id);
kelvo_data_room_api::proto::data_room::Permission retrieve_compute_result(std::string_view node_id);
}  // namespace zrc::data_lab::v0::P
namespace zrc::data_lab::v1 {
validation_config::ValidationConfig matching_validation_config(format_types::v0::FormatType f,
                                                               std::optional<format_types::v0::HashingAlgorithm> h);
}
namespace zrc::data_lab::v6 {
validation_config::ValidationConfig segments_validation_config();
validation_config::ValidationConfig demographics_validation_config();
validation_config::ValidationConfig embeddings_validation_config(std::uint64_t n);
struct DataLabDatasetConfigV0 {
    std::string path;
};
struct DataLabConfigV1 {
    DataLabDatasetConfigV0 dataset_users;
    std::optional<DataLabDatasetConfigV0> dataset_segments, dataset_demographics, dataset_embeddings;
    std::string to_json() const;
};
}  // namespace zrc::data_lab::v6
