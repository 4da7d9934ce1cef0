#pragma once
// Data lab v6: the next build of the package.
#include "zrc/data_lab/v5/version.hpp"

namespace zrc::data_lab::v6 {

using shared::When;

struct V6 : v0_shape::Shape<V6> {
    ZRC_DATA_LAB_RECORDS(6, v4);
    static constexpr v0_shape::Pipeline graph = [] {
        v0_shape::Pipeline p = v5::V5::graph;
        p.archive = "media_insights/v5/zt_media_dav.tar.gz";  // the same build as media insights v5;
        return p;
    }();
    static constexpr auto features =
        media::insert_after(v5::V5::features, "FIXED_DEMOGRAPHICS_NA_BUG",
                             {{"FIXED_SEGMENTS_DIST_DEDUPE_BUG", When::always}});
    static constexpr auto optional_datasets = v5::V5::optional_datasets;
    static constexpr auto required = v5::V5::required;
};

ZRC_DATA_LAB_NAMES(6);

}  // namespace zrc::data_lab::v6

// v6 comes after v5 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_lab::v5::V5> : std::type_identity<zrc::data_lab::v6::V6> {};
