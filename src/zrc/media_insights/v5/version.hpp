#pragma once
// Media insights v5: v4's rooms with a new package; the newest version.
#include "zrc/media_insights/v4/version.hpp"

namespace zrc::media_insights::v5 {

namespace fn = shared::feature_name;
using shared::When;

struct V5 : v0_shape::Shape<V5> {
    static constexpr std::string_view key = "v5";
    static constexpr shared::RecordNames names{"MediaInsightsComputeV5", "CreateMediaInsightsV5"};
    using Compute = shared::ComputeOf<shared::ComputeMembers::v2, V5>;
    using Create = shared::CreateOf<shared::CreateMembers::v3, V5>;

    static constexpr v0_shape::Graph graph = [] {
        v0_shape::Graph g = v4::V4::graph;
        g.archive = "media_insights/v5/zt_media_dav.tar.gz";
        return g;
    }();
    static constexpr auto features = media::append(v4::V4::features, {{fn::FIXED_SEED_AUDIENCE_SIZE_FILTER_BUG, When::always}});
};

using MediaInsightsComputeV5 = V5::Compute;
using CreateMediaInsightsV5 = V5::Create;

}  // namespace zrc::media_insights::v5

// v5 comes after v4 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::media_insights::v4::V4> : std::type_identity<zrc::media_insights::v5::V5> {};
