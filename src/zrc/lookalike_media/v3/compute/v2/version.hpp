#pragma once
// Lookalike computation v2: v1 with no publish rate limit on the activated audiences.
#include "zrc/lookalike_media/v3/compute/v1/version.hpp"

namespace zrc::lookalike_media::v3::compute::v2 {

struct V2 {
    static constexpr std::string_view key = "v2";
    static constexpr shared::RecordNames names{.compute = "LookalikeMediaDavComputeV2",
                                               .create = "CreateLookalikeMediaDavComputeV2"};
    using Compute = json::Named<shared::ComputeFieldsV1, V2, &shared::RecordNames::compute>;
    using Create = json::Named<shared::CreateFieldsV1, V2, &shared::RecordNames::create>;
    static constexpr bool noisy_outputs = false;

    static constexpr shared::Graph graph = [] {
        shared::Graph g = v1::V1::graph;
        g.rate_limited_activated_audiences = false;
        return g;
    }();
};

using LookalikeMediaDavComputeV2 = V2::Compute;
using CreateLookalikeMediaDavComputeV2 = V2::Create;

}  // namespace zrc::lookalike_media::v3::compute::v2
