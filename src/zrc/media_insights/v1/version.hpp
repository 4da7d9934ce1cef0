#pragma once
// Media insights v1: v0's computation, whose insights may hide absolute values.
#include "zrc/media_insights/v0/version.hpp"

namespace zrc::media_insights::v1 {

namespace fn = shared::feature_name;
using shared::When;

struct V1 : v0_shape::Shape<V1> {
    static constexpr std::string_view key = "v1";
    static constexpr shared::RecordNames names{"MediaInsightsComputeV1", "CreateMediaInsightsV1"};
    using Compute = shared::ComputeOf<shared::ComputeMembers::v0, V1>;
    using Create = shared::CreateOf<shared::CreateMembers::v1, V1>;

    // v0's graph with the new package, the hidden absolute values in the worker configuration, and
    // the two scripts that hide them.
    static constexpr v0_shape::Graph graph = [] {
        v0_shape::Graph g = v0::V0::graph;
        g.archive = "media_insights/v1/zt_media_dav.tar.gz";
        g.scripts = g.scripts.with("v1", {"overlap_basic", "compute_insights"});
        g.config_hides_absolute_values = true;
        return g;
    }();

    static constexpr auto features = media::append(
        media::insert_after(v0::V0::features, fn::RETARGETING, {{fn::HIDE_ABSOLUTE_VALUES, When::hide_absolute_values}}),
        {{fn::EXCLUDE_SEED_AUDIENCE, When::always}});
};

using MediaInsightsComputeV1 = V1::Compute;
using CreateMediaInsightsV1 = V1::Create;

}  // namespace zrc::media_insights::v1

// v1 comes after v0 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::media_insights::v0::V0> : std::type_identity<zrc::media_insights::v1::V1> {};
