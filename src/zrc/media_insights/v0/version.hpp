#pragma once
// Media insights v0: the first computation, four roles; its worker configuration does not know hidden absolute values.
#include "zrc/media_insights/v0_shape/shape.hpp"
#include "zrc/versioned/chain.hpp"

namespace zrc::media_insights::v0 {

namespace fn = shared::feature_name;
using shared::When;

struct V0 : v0_shape::Shape<V0> {
    static constexpr std::string_view key = "v0";
    static constexpr shared::RecordNames names{"MediaInsightsComputeV0", "CreateMediaInsightsV0"};
    using Compute = shared::ComputeOf<shared::ComputeMembers::v0, V0>;
    using Create = shared::CreateOf<shared::CreateMembers::v0, V0>;

    static constexpr v0_shape::Graph graph{
        .archive = "media_insights/v0/zt_media_dav.tar.gz",
        .scripts = media::Scripts("media_insights", "v0"),
        .validate = media::validate_table<validation::v2::add_nodes_for_validation>,
        .config_hides_absolute_values = false,
        .data_partners = false,
    };

    static constexpr shared::FeatureRules<8> features{{
        {fn::LOOKALIKE, When::lookalike},
        {fn::INSIGHTS, When::insights},
        {fn::RETARGETING, When::retargeting},
        {fn::RATE_LIMITING, When::rate_limiting},
        {fn::MODEL_EVALUATION, When::model_evaluation},
        {fn::DEBUG_MODE, When::debug},
        {fn::TIMER_REPORT, When::always},
        {fn::NOISY_OUTPUTS, When::always},
    }};
};

using MediaInsightsComputeV0 = V0::Compute;
using CreateMediaInsightsV0 = V0::Create;

}  // namespace zrc::media_insights::v0
