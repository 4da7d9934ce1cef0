#pragma once
// Lookalike computation v1: the scripts' configuration "lm_dav_config.json" and the unversioned
// package; the training data prepared apart from the scoring; the model quality report and the
// debug copies as the features ask.
#include "zrc/lookalike_media/v3/compute/v0/version.hpp"

namespace zrc::lookalike_media::v3::compute::v1 {

namespace fn = shared::feature_name;
using shared::When;

struct V1 : v0_shape::Shape<V1> {
    static constexpr std::string_view key = "v1";
    static constexpr shared::RecordNames names{.compute = "LookalikeMediaDavComputeV1",
                                               .create = "CreateLookalikeMediaDavComputeV1"};
    using Compute = shared::ComputeOf<shared::RoomMembers::compute_v1, V1>;
    static constexpr auto create_members = shared::CreateMembers::v1;
    using Create = shared::CreateOf<create_members, V1>;

    static constexpr v0_shape::Graph graph = [] {
        v0_shape::Graph g = v0::V0::graph;
        g.archive = "lookalike_media/compute_v1/zt_media_dav.tar.gz";
        g.archive_mount = "zt_media_dav.tar.gz";
        g.scripts = g.scripts.with("compute_v1",
                                   {"ingest_demographics", "ingest_segments", "ingest_embeddings", "ingest_audiences",
                                    "ingest_matching", "compute_relevant_users", "overlap_basic",
                                    "consentless_overlap_insights", "prepare_training_data", "score_users",
                                    "create_activated_audiences", "get_lookalike_audience",
                                    "modelled_audience_insights", "compute_audience_sizes",
                                    "retrieve_model_quality_report"});
        g.worker_config = true;
        return g;
    }();
    // And the timer report, the model quality report and the debug copies as the payload asks.
    static constexpr auto features =
        media::insert_after(v0::V0::features, fn::RATE_LIMITING,
                             {{fn::TIMER_REPORT, When::always}, {fn::MODEL_EVALUATION, When::model_evaluation},
                              {fn::DEBUG_MODE, When::debug}});
};

using LookalikeMediaDavComputeV1 = V1::Compute;
using CreateLookalikeMediaDavComputeV1 = V1::Create;

}  // namespace zrc::lookalike_media::v3::compute::v1

// Computation v1 comes after v0 (lookalike_media/versions.hpp).
template <>
struct zrc::versioned::Next<zrc::lookalike_media::v3::compute::v0::V0>
    : std::type_identity<zrc::lookalike_media::v3::compute::v1::V1> {};
