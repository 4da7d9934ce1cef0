#pragma once
// Data lab v2: segments only when provided (the creation record's switch hasSegments).
#include "zrc/data_lab/v1/version.hpp"

namespace zrc::data_lab::v2 {

using shared::When;

struct V2 : v0_shape::Shape<V2> {
    ZRC_DATA_LAB_RECORDS(2, v2);
    static constexpr v0_shape::Pipeline graph = [] {
        v0_shape::Pipeline p = v1::V1::graph;
        p.segments_optional = true;
        p.script = "data_lab/v2/scripts/publisher_data_statistics.py";
        return p;
    }();
    static constexpr auto features =
        media::insert_after(v1::V1::features, "VALIDATE_MATCHING", {{"OPTIONAL_SEGMENTS_DATASET", When::always}});
    static constexpr auto optional_datasets = v1::V1::optional_datasets;
    static constexpr auto required = v1::V1::required;
};

ZRC_DATA_LAB_NAMES(2);

}  // namespace zrc::data_lab::v2

// v2 comes after v1 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_lab::v1::V1> : std::type_identity<zrc::data_lab::v2::V2> {};
