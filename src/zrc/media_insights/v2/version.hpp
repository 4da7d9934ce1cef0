#pragma once
// Media insights v2: data partners, who may own the advertiser's audiences table, and the advertiser's own audience download.
#include "zrc/media_insights/v1/version.hpp"

namespace zrc::media_insights::v2 {

namespace fn = shared::feature_name;
using shared::When;

struct V2 : v0_shape::Shape<V2> {
    static constexpr std::string_view key = "v2";
    static constexpr shared::RecordNames names{"MediaInsightsComputeV2", "CreateMediaInsightsV2"};
    using Compute = shared::ComputeOf<shared::ComputeMembers::v2, V2>;
    using Create = shared::CreateOf<shared::CreateMembers::v2, V2>;

    // v1's graph with the new package, data partners, and the publisher's list of published
    // audiences only beside the advertiser's own list.
    static constexpr v0_shape::Graph graph = [] {
        v0_shape::Graph g = v1::V1::graph;
        g.archive = "media_insights/v2/zt_media_dav.tar.gz";
        g.scripts = g.scripts.with("v2", {"get_audience_user_list", "get_audience_user_list_for_advertiser"});
        g.data_partners = true;
        return g;
    }();

    static constexpr auto features =
        media::append(media::insert_after(v1::V1::features, fn::DEBUG_MODE, {{fn::DATA_PARTNER, When::data_partner}}),
                       {{fn::ADVERTISER_AUDIENCE_DOWNLOAD, When::audience_download}});
};

using MediaInsightsComputeV2 = V2::Compute;
using CreateMediaInsightsV2 = V2::Create;

}  // namespace zrc::media_insights::v2

// v2 comes after v1 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::media_insights::v1::V1> : std::type_identity<zrc::media_insights::v2::V2> {};
