#pragma once
// Lookalike computation v2: v1 with no publish rate limit on the activated audiences.
#include "zrc/lookalike_media/v3/compute/v1/version.hpp"

namespace zrc::lookalike_media::v3::compute::v2 {

struct V2 : v0_shape::Shape<V2> {
    static constexpr std::string_view key = "v2";
    static constexpr shared::RecordNames names{.compute = "LookalikeMediaDavComputeV2",
                                               .create = "CreateLookalikeMediaDavComputeV2"};
    using Compute = shared::ComputeOf<shared::RoomMembers::compute_v1, V2>;
    static constexpr auto create_members = shared::CreateMembers::v1;
    using Create = shared::CreateOf<create_members, V2>;

    static constexpr v0_shape::Graph graph = [] {
        v0_shape::Graph g = v1::V1::graph;
        g.rate_limited_activated_audiences = false;
        return g;
    }();
    static constexpr auto features = v1::V1::features;
};

using LookalikeMediaDavComputeV2 = V2::Compute;
using CreateLookalikeMediaDavComputeV2 = V2::Create;

}  // namespace zrc::lookalike_media::v3::compute::v2

// Computation v2 comes after v1 (lookalike_media/versions.hpp).
template <>
struct zrc::versioned::Next<zrc::lookalike_media::v3::compute::v1::V1>
    : std::type_identity<zrc::lookalike_media::v3::compute::v2::V2> {};
