#pragma once
// Lookalike computation v3, the newest: v2 with noisy insights, a package and two insight
// scripts of their own.
#include "zrc/lookalike_media/v3/compute/v2/version.hpp"

namespace zrc::lookalike_media::v3::compute::v3 {

namespace fn = shared::feature_name;
using shared::When;

struct V3 : v0_shape::Shape<V3> {
    static constexpr std::string_view key = "v3";
    static constexpr shared::RecordNames names{.compute = "LookalikeMediaDavComputeV3",
                                               .create = "CreateLookalikeMediaDavComputeV3"};
    using Compute = shared::ComputeOf<shared::RoomMembers::compute_v1, V3>;
    static constexpr auto create_members = shared::CreateMembers::v1;
    using Create = shared::CreateOf<create_members, V3>;

    static constexpr v0_shape::Graph graph = [] {
        v0_shape::Graph g = v2::V2::graph;
        g.archive = "lookalike_media/compute_v3/zt_media_dav.tar.gz";
        g.scripts = g.scripts.with("compute_v3", {"consentless_overlap_insights", "modelled_audience_insights"});
        return g;
    }();
    static constexpr auto features = media::append(v2::V2::features, {{fn::NOISY_OUTPUTS, When::always}});
};

using LookalikeMediaDavComputeV3 = V3::Compute;
using CreateLookalikeMediaDavComputeV3 = V3::Create;

}  // namespace zrc::lookalike_media::v3::compute::v3

// Computation v3 comes after v2 (lookalike_media/versions.hpp).
template <>
struct zrc::versioned::Next<zrc::lookalike_media::v3::compute::v2::V2>
    : std::type_identity<zrc::lookalike_media::v3::compute::v3::V3> {};
