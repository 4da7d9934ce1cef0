#pragma once
// Lookalike computation v3, the newest: v2 with noisy insights, a package and two insight
// scripts of their own.
#include "zrc/lookalike_media/v3/compute/v2/version.hpp"

namespace zrc::lookalike_media::v3::compute::v3 {

struct V3 {
    static constexpr std::string_view key = "v3";
    static constexpr shared::RecordNames names{.compute = "LookalikeMediaDavComputeV3",
                                               .create = "CreateLookalikeMediaDavComputeV3"};
    using Compute = json::Named<shared::ComputeFieldsV1, V3, &shared::RecordNames::compute>;
    using Create = json::Named<shared::CreateFieldsV1, V3, &shared::RecordNames::create>;
    static constexpr bool noisy_outputs = true;

    static constexpr shared::Graph graph = [] {
        shared::Graph g = v2::V2::graph;
        g.archive = "lookalike_media/compute_v3/zt_media_dav.tar.gz";
        g.scripts.consentless_overlap_insights = "lookalike_media/compute_v3/scripts/consentless_overlap_insights.py";
        g.scripts.modelled_audience_insights = "lookalike_media/compute_v3/scripts/modelled_audience_insights.py";
        return g;
    }();
};

using LookalikeMediaDavComputeV3 = V3::Compute;
using CreateLookalikeMediaDavComputeV3 = V3::Create;

}  // namespace zrc::lookalike_media::v3::compute::v3
