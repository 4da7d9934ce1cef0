#pragma once
// Lookalike computation v1: the scripts' configuration "lm_dav_config.json" and the unversioned
// package; the training data prepared apart from the scoring; the model quality report and the
// debug copies as the features ask.
#include "zrc/lookalike_media/v3/compute/v0/version.hpp"

namespace zrc::lookalike_media::v3::compute::v1 {

struct V1 {
    static constexpr std::string_view key = "v1";
    static constexpr shared::RecordNames names{.compute = "LookalikeMediaDavComputeV1",
                                               .create = "CreateLookalikeMediaDavComputeV1"};
    using Compute = json::Named<shared::ComputeFieldsV1, V1, &shared::RecordNames::compute>;
    using Create = json::Named<shared::CreateFieldsV1, V1, &shared::RecordNames::create>;
    static constexpr bool noisy_outputs = false;

    static constexpr shared::Graph graph = [] {
        shared::Graph g = v0::V0::graph;
        g.archive = "lookalike_media/compute_v1/zt_media_dav.tar.gz";
        g.archive_mount = "zt_media_dav.tar.gz";
        g.scripts.ingest_demographics = "lookalike_media/compute_v1/scripts/ingest_demographics.py";
        g.scripts.ingest_segments = "lookalike_media/compute_v1/scripts/ingest_segments.py";
        g.scripts.ingest_embeddings = "lookalike_media/compute_v1/scripts/ingest_embeddings.py";
        g.scripts.ingest_audiences = "lookalike_media/compute_v1/scripts/ingest_audiences.py";
        g.scripts.ingest_matching = "lookalike_media/compute_v1/scripts/ingest_matching.py";
        g.scripts.compute_relevant_users = "lookalike_media/compute_v1/scripts/compute_relevant_users.py";
        g.scripts.overlap_basic = "lookalike_media/compute_v1/scripts/overlap_basic.py";
        g.scripts.consentless_overlap_insights = "lookalike_media/compute_v1/scripts/consentless_overlap_insights.py";
        g.scripts.prepare_training_data = "lookalike_media/compute_v1/scripts/prepare_training_data.py";
        g.scripts.score_users = "lookalike_media/compute_v1/scripts/score_users.py";
        g.scripts.create_activated_audiences = "lookalike_media/compute_v1/scripts/create_activated_audiences.py";
        g.scripts.get_lookalike_audience = "lookalike_media/compute_v1/scripts/get_lookalike_audience.py";
        g.scripts.modelled_audience_insights = "lookalike_media/compute_v1/scripts/modelled_audience_insights.py";
        g.scripts.compute_audience_sizes = "lookalike_media/compute_v1/scripts/compute_audience_sizes.py";
        g.scripts.retrieve_model_quality_report =
            "lookalike_media/compute_v1/scripts/retrieve_model_quality_report.py";
        g.worker_config = true;
        return g;
    }();
};

using LookalikeMediaDavComputeV1 = V1::Compute;
using CreateLookalikeMediaDavComputeV1 = V1::Create;

}  // namespace zrc::lookalike_media::v3::compute::v1
