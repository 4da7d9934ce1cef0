#pragma once
// Lookalike computation v0, the first computation of v3 rooms: the graph of the legacy room v2,
// with the publish rate limits and the permission switches taken from the room's features.
#include <string_view>

#include "json/json.hpp"
#include "zrc/lookalike_media/shared/records.hpp"
#include "zrc/lookalike_media/v2/version.hpp"

namespace zrc::lookalike_media::v3::compute::v0 {

namespace fn = shared::feature_name;
using shared::When;

struct V0 : v0_shape::Shape<V0> {
    static constexpr std::string_view key = "v0";
    static constexpr shared::RecordNames names{.compute = "LookalikeMediaDavComputeV0",
                                               .create = "CreateLookalikeMediaDavComputeV0"};
    using Compute = shared::ComputeOf<shared::RoomMembers::compute_v0, V0>;
    static constexpr auto create_members = shared::CreateMembers::v0;
    using Create = shared::CreateOf<create_members, V0>;

    static constexpr v0_shape::Graph graph = lookalike_media::v2::V2::graph;
    // A new room's: the legacy rooms' permission switches, the publish rate limits, and the
    // insights.
    static constexpr auto features =
        media::append(lookalike_media::v2::V2::features,
                       {{fn::RATE_LIMITING, When::rate_limiting}, {fn::GENERATE_INSIGHTS_COMPUTATION, When::always}});
};

using LookalikeMediaDavComputeV0 = V0::Compute;
using CreateLookalikeMediaDavComputeV0 = V0::Create;

}  // namespace zrc::lookalike_media::v3::compute::v0
