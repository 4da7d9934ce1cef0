#include "zrc/data_lab/shared/config.hpp"

#include "json/schema.hpp"

namespace zrc::data_lab::shared {

ZRC_JSON_DEFINE(DataLabDatasetConfigV0, json::record("DataLabDatasetConfigV0",
    json::field("path", &DataLabDatasetConfigV0::path)));

ZRC_JSON_DEFINE(DataLabConfigV0, json::record("DataLabConfigV0",
    json::field("dataset_users", &DataLabConfigV0::dataset_users),
    json::field("dataset_segments", &DataLabConfigV0::dataset_segments, json::skip_none),
    json::field("dataset_demographics", &DataLabConfigV0::dataset_demographics, json::skip_none),
    json::field("dataset_embeddings", &DataLabConfigV0::dataset_embeddings, json::skip_none)));

ZRC_JSON_DEFINE(DataLabConfigV1, json::record("DataLabConfigV1",
    json::field("dataset_users", &DataLabConfigV1::dataset_users),
    json::field("dataset_segments", &DataLabConfigV1::dataset_segments),
    json::field("dataset_demographics", &DataLabConfigV1::dataset_demographics),
    json::field("dataset_embeddings", &DataLabConfigV1::dataset_embeddings)));

std::string DataLabConfigV0::to_json() const { return json::to_string(*this); }
std::string DataLabConfigV1::to_json() const { return json::to_string(*this); }

}  // namespace zrc::data_lab::shared

namespace zrc::data_lab::v0 {

DataLabConfigV0 data_room_to_data_room_config(bool has_demographics, bool has_embeddings) {
    DataLabConfigV0 config{{"/input/dataset_users"}, DataLabDatasetConfigV0{"/input/dataset_segments"}, {}, {}};
    if (has_demographics) config.dataset_demographics = DataLabDatasetConfigV0{"/input/dataset_demographics"};
    if (has_embeddings) config.dataset_embeddings = DataLabDatasetConfigV0{"/input/dataset_embeddings"};
    return config;
}

}  // namespace zrc::data_lab::v0
