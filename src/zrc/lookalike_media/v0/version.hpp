#pragma once
// Legacy lookalike room v0: one flat record; package 0.1.0; the audiences and the matching table
// ingested by one node; unique audience rows; the audience sizes run by the advertiser and the
// agency only.
#include <string_view>

#include "json/json.hpp"
#include "zrc/lookalike_media/shared/graph.hpp"
#include "zrc/lookalike_media/shared/records.hpp"

namespace zrc::lookalike_media::v0 {

struct V0 {
    static constexpr std::string_view key = "v0";
    static constexpr shared::RecordNames names{.room = "LookalikeMediaDataRoomV0"};
    using Room = json::Named<shared::LegacyRoomFields, V0, &shared::RecordNames::room>;
    using Create = Room;

    static constexpr shared::Graph graph{
        .archive = "lookalike_media/legacy_v0/zt_media_dav.tar.gz",
        .archive_mount = "zt_media_dav-0.1.0.tar.gz",
        .scripts = {
            .ingest_demographics = "lookalike_media/legacy_v0/scripts/ingest_demographics.py",
            .ingest_segments = "lookalike_media/legacy_v0/scripts/ingest_segments.py",
            .ingest_embeddings = "lookalike_media/legacy_v0/scripts/ingest_embeddings.py",
            .ingest_matching_info = "lookalike_media/legacy_v0/scripts/ingest_matching_info.py",
            .ingest_audiences = {},
            .ingest_matching = {},
            .compute_relevant_users = "lookalike_media/legacy_v0/scripts/compute_relevant_users.py",
            .overlap_basic = "lookalike_media/legacy_v0/scripts/overlap_basic.py",
            .consentless_overlap_insights = "lookalike_media/legacy_v0/scripts/consentless_overlap_insights.py",
            .prepare_training_data = {},
            .score_users = "lookalike_media/legacy_v0/scripts/score_users.py",
            .create_activated_audiences = "lookalike_media/legacy_v0/scripts/create_activated_audiences.py",
            .get_lookalike_audience = "lookalike_media/legacy_v0/scripts/get_lookalike_audience.py",
            .modelled_audience_insights = "lookalike_media/legacy_v0/scripts/modelled_audience_insights.py",
            .modelled_audience_insights_view = "lookalike_media/legacy_v0/scripts/modelled_audience_insights_view.py",
            .view_activated_audiences = "lookalike_media/legacy_v0/scripts/view_activated_audiences.py",
            .view_published_activated_audiences =
                "lookalike_media/legacy_v0/scripts/view_published_activated_audiences.py",
            .compute_audience_sizes = "lookalike_media/legacy_v0/scripts/compute_audience_sizes.py",
            .retrieve_model_quality_report = {},
        },
        .matching = shared::Matching::matching_info,
        .unique_audiences = true,
        .narrow_grants = true,
    };
};

using LookalikeMediaDataRoomV0 = V0::Room;

}  // namespace zrc::lookalike_media::v0
