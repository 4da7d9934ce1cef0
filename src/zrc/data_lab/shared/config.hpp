#pragma once
// The data lab configuration, "datalab_config.json": where the statistics computation finds each
// dataset. Two forms: up to computation v2 an absent dataset is left out; from v3 on every key is
// written, an absent dataset as null (the form that v7 to v15 write too).
#include <optional>
#include <string>

#include "json/json.hpp"

namespace zrc::data_lab::shared {

struct DataLabDatasetConfigV0 {
    std::string path;
    bool operator==(const DataLabDatasetConfigV0&) const = default;
};
ZRC_JSON_TYPE(DataLabDatasetConfigV0);

// Computations v0 to v2: absent datasets left out (v0 and v1 always have segments).
struct DataLabConfigV0 {
    DataLabDatasetConfigV0 dataset_users;
    std::optional<DataLabDatasetConfigV0> dataset_segments;
    std::optional<DataLabDatasetConfigV0> dataset_demographics;
    std::optional<DataLabDatasetConfigV0> dataset_embeddings;
    bool operator==(const DataLabConfigV0&) const = default;
    std::string to_json() const;
};
ZRC_JSON_TYPE(DataLabConfigV0);

// Computations v3 on: all four keys, absent datasets as null.
struct DataLabConfigV1 {
    DataLabDatasetConfigV0 dataset_users;
    std::optional<DataLabDatasetConfigV0> dataset_segments;
    std::optional<DataLabDatasetConfigV0> dataset_demographics;
    std::optional<DataLabDatasetConfigV0> dataset_embeddings;
    bool operator==(const DataLabConfigV1&) const = default;
    std::string to_json() const;
};
ZRC_JSON_TYPE(DataLabConfigV1);

}  // namespace zrc::data_lab::shared

namespace zrc::data_lab::v0 {
using shared::DataLabConfigV0;
using shared::DataLabDatasetConfigV0;
// The configuration of computations v0 and v1: users and segments always.
DataLabConfigV0 data_room_to_data_room_config(bool has_demographics, bool has_embeddings);
}  // namespace zrc::data_lab::v0

namespace zrc::data_lab::v2 {
using DataLabConfigV1 = shared::DataLabConfigV0;  // v2's declaration leaves absent datasets out
}  // namespace zrc::data_lab::v2
namespace zrc::data_lab::v3 {
using shared::DataLabConfigV1;
}  // namespace zrc::data_lab::v3
namespace zrc::data_lab::v4 {
using shared::DataLabConfigV1;
}  // namespace zrc::data_lab::v4
namespace zrc::data_lab::v6 {
using shared::DataLabConfigV1;
}  // namespace zrc::data_lab::v6
