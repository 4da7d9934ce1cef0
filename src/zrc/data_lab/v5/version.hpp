#pragma once
// Data lab v5: the package chooses the Spark settings from the input files; a newer validation
// builder.
#include "zrc/data_lab/v4/version.hpp"

namespace zrc::data_lab::v5 {

using shared::When;

struct V5 : v0_shape::Shape<V5> {
    ZRC_DATA_LAB_RECORDS(5, v4);
    static constexpr v0_shape::Pipeline graph = [] {
        v0_shape::Pipeline p = v4::V4::graph;
        p.archive = "media_insights/v4/zt_media_dav.tar.gz";  // the same build as media insights v4
        p.script = "data_lab/v7/scripts/publisher_data_statistics.py";  // first carried by v5, kept with v7's
        p.validate = validation::validate_with<validation::v6::add_nodes_for_validation>;
        return p;
    }();
    static constexpr auto features =
        media::insert_after(v4::V4::features, "OPTIONAL_SEGMENTS_DATASET",
                             {{"FIXED_DEMOGRAPHICS_NA_BUG", When::always}});
    static constexpr auto optional_datasets = v4::V4::optional_datasets;
    static constexpr auto required = v4::V4::required;
};

ZRC_DATA_LAB_NAMES(5);

}  // namespace zrc::data_lab::v5

// v5 comes after v4 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_lab::v4::V4> : std::type_identity<zrc::data_lab::v5::V5> {};
