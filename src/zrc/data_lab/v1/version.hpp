#pragma once
// Data lab v1: a user may carry several matching ids.
#include "zrc/data_lab/v0/version.hpp"

namespace zrc::data_lab::v1 {

using shared::When;

struct V1 : v0_shape::Shape<V1> {
    ZRC_DATA_LAB_RECORDS(1, v0);
    static constexpr v0_shape::Pipeline graph = [] {
        v0_shape::Pipeline p = v0::V0::graph;
        p.unique_matching_ids = false;
        p.script = "data_lab/v1/scripts/publisher_data_statistics.py";
        return p;
    }();
    static constexpr auto features = v0::V0::features;
    static constexpr auto optional_datasets = v0::V0::optional_datasets;
    static constexpr auto required = media::append(v0::V0::required, {{"MULTIPLE_MATCHING_ID", When::always}});
};

ZRC_DATA_LAB_NAMES(1);

}  // namespace zrc::data_lab::v1

// v1 comes after v0 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_lab::v0::V0> : std::type_identity<zrc::data_lab::v1::V1> {};
