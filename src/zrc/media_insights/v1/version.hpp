#pragma once
// Media insights v1: v0's computation, whose insights may hide absolute values.
#include "zrc/media_insights/v0/version.hpp"

namespace zrc::media_insights::v2 {
struct V2;
}  // namespace zrc::media_insights::v2

namespace zrc::media_insights::v1 {

struct V1 {
    static constexpr std::string_view key = "v1";
    static constexpr shared::RecordNames names{"MediaInsightsComputeV1", "CreateMediaInsightsV1"};
    using Compute = shared::ComputeOf<shared::ComputeFieldsV0, V1>;
    using Create = shared::CreateOf<shared::CreateFieldsV1, V1>;
    using Next = v2::V2;

    // v0's graph with the new package, the hidden absolute values in the worker configuration, and
    // the two scripts that hide them.
    static constexpr shared::Graph graph = [] {
        shared::Graph g = v0::V0::graph;
        g.archive = "media_insights/v1/zt_media_dav.tar.gz";
        g.scripts.overlap_basic = "media_insights/v1/scripts/overlap_basic.py";
        g.scripts.compute_insights = "media_insights/v1/scripts/compute_insights.py";
        g.config_hides_absolute_values = true;
        return g;
    }();

    static data_room::MediaInsightsDavInner create(Create&& payload);
    static shared::DataRoom compile(const Compute& compute, const shared::Features& features,
                                    const shared::ConsumerRequirements& consumes);
};

using MediaInsightsComputeV1 = V1::Compute;
using CreateMediaInsightsV1 = V1::Create;

}  // namespace zrc::media_insights::v1
