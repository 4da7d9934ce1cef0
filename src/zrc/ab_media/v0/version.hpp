#pragma once
// Audience Builder v0: the first computation. Its rooms ingest every table with a script of its
// own (v0_shape/), the advertiser's audiences validated by the version 7 builder; its creation
// payload has 26 members.
#include <string_view>

#include "zrc/ab_media/shared/records.hpp"
#include "zrc/ab_media/shared/version.hpp"
#include "zrc/ab_media/v0_shape/graph.hpp"

namespace zrc::ab_media::v0 {

namespace fn = shared::feature_name;
using shared::When;

struct V0 : v0_shape::Shape<V0> {
    static constexpr std::string_view key = "v0";
    static constexpr shared::RecordNames names{"AbMediaComputeV0", "CreateAbMediaV0"};
    static constexpr shared::Creation creation{};
    using Compute = shared::ComputeOf<V0>;
    using Create = shared::CreateOf<V0>;
    static constexpr v0_shape::Graph graph = {
        .validate = media::validate_table<validation::v7::add_nodes_for_validation>,
        .archive = "ab_media/v0/zt_media_dav.tar.gz",
        // Both run-create triggers, in every version, run one text (shared::script_of). Running
        // one has the user list it mounts computed; it hands none of it on, since the roles that
        // may run it are not all roles that may read the list.
        .scripts = media::Scripts("ab_media", "v0"),
    };
    // The features of its new rooms, in this order. Rate limiting is on unless the payload switches
    // it off; audience download is off unless the payload switches it on.
    static constexpr shared::FeatureRules<12> features{{
        {fn::LOOKALIKE_AUDIENCES, When::lookalike_audiences},
        {fn::INSIGHTS, When::insights},
        {fn::REMARKETING, When::remarketing},
        {fn::RATE_LIMITING, When::rate_limiting},
        {fn::HIDE_ABSOLUTE_AUDIENCE_SIZES, When::hide_absolute_audience_sizes},
        {fn::MODEL_EVALUATION, When::model_evaluation},
        {fn::DEBUG_MODE, When::debug},
        {fn::DATA_PARTNER, When::data_partner},
        {fn::TIMER_REPORT, When::always},
        {fn::EXCLUDE_SEED_AUDIENCE, When::always},
        {fn::ADVERTISER_AUDIENCE_DOWNLOAD, When::audience_download},
        {fn::RULE_BASED_AUDIENCES, When::rule_based_audiences},
    }};
};

using AbMediaComputeV0 = V0::Compute;
using CreateAbMediaV0 = V0::Create;

}  // namespace zrc::ab_media::v0
