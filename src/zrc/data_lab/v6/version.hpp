#pragma once
// Data lab v6: the next build of the package.
#include "zrc/data_lab/v5/version.hpp"

namespace zrc::data_lab::v6 {

struct V6 : shared::Shape<V6> {
    ZRC_DATA_LAB_RECORDS(6, v4);
    static constexpr pipeline::Pipeline graph = [] {
        pipeline::Pipeline p = v5::V5::graph;
        p.archive = "media_insights/v5/zt_media_dav.tar.gz";  // the same build as media insights v5;
        return p;
    }();
};

ZRC_DATA_LAB_NAMES(6);

}  // namespace zrc::data_lab::v6
