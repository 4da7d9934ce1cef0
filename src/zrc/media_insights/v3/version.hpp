#pragma once
// Media insights v3: audiences to exclude, and model evaluation for the platform's model quality service alone.
#include "zrc/media_insights/v2/version.hpp"

namespace zrc::media_insights::v3 {

namespace fn = shared::feature_name;
using shared::When;

struct V3 : v0_shape::Shape<V3> {
    static constexpr std::string_view key = "v3";
    static constexpr shared::RecordNames names{"MediaInsightsComputeV3", "CreateMediaInsightsV3"};
    using Compute = shared::ComputeOf<shared::ComputeMembers::v2, V3>;
    using Create = shared::CreateOf<shared::CreateMembers::v3, V3>;

    // v2's graph with the new package and the scripts that know excluded audiences and the
    // separate scoring for model evaluation.
    static constexpr v0_shape::Graph graph = [] {
        v0_shape::Graph g = v2::V2::graph;
        g.archive = "media_insights/v3/zt_media_dav.tar.gz";
        g.scripts = g.scripts.with("v3",
                                   {"score_users", "score_users_for_model_evaluation",
                                    "get_audiences_for_advertiser", "compute_available_audiences",
                                    "get_audience_user_list", "get_audience_user_list_for_advertiser",
                                    "retrieve_model_quality_report"});
        g.exclusion_targeting = true;
        g.model_quality_service = true;
        return g;
    }();
    static constexpr auto features =
        media::append(v2::V2::features, {{fn::EXCLUSION_TARGETING, When::exclusion_targeting},
                                          {fn::EXTENDED_LAL_QUALITY_STATS, When::always}});
};

using MediaInsightsComputeV3 = V3::Compute;
using CreateMediaInsightsV3 = V3::Create;

}  // namespace zrc::media_insights::v3

// v3 comes after v2 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::media_insights::v2::V2> : std::type_identity<zrc::media_insights::v3::V3> {};
