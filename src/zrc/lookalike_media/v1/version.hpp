#pragma once
// Legacy lookalike room v1: v0's record and graph with package 0.2.0 and its scripts, and the
// grants of the later rooms (without the audiences' report, which it does not have).
#include "zrc/lookalike_media/v0/version.hpp"

namespace zrc::lookalike_media::v1 {

struct V1 {
    static constexpr std::string_view key = "v1";
    static constexpr shared::RecordNames names{.room = "LookalikeMediaDataRoomV1"};
    using Room = json::Named<shared::LegacyRoomFields, V1, &shared::RecordNames::room>;
    using Create = Room;

    static constexpr shared::Graph graph = [] {
        shared::Graph g = v0::V0::graph;
        g.archive = "lookalike_media/legacy_v1/zt_media_dav.tar.gz";
        g.archive_mount = "zt_media_dav-0.2.0.tar.gz";
        g.scripts.ingest_demographics = "lookalike_media/legacy_v1/scripts/ingest_demographics.py";
        g.scripts.ingest_segments = "lookalike_media/legacy_v1/scripts/ingest_segments.py";
        g.scripts.ingest_embeddings = "lookalike_media/legacy_v1/scripts/ingest_embeddings.py";
        g.scripts.ingest_matching_info = "lookalike_media/legacy_v1/scripts/ingest_matching_info.py";
        g.scripts.compute_relevant_users = "lookalike_media/legacy_v1/scripts/compute_relevant_users.py";
        g.scripts.overlap_basic = "lookalike_media/legacy_v1/scripts/overlap_basic.py";
        g.scripts.consentless_overlap_insights = "lookalike_media/legacy_v1/scripts/consentless_overlap_insights.py";
        g.scripts.score_users = "lookalike_media/legacy_v1/scripts/score_users.py";
        g.scripts.create_activated_audiences = "lookalike_media/legacy_v1/scripts/create_activated_audiences.py";
        g.scripts.get_lookalike_audience = "lookalike_media/legacy_v1/scripts/get_lookalike_audience.py";
        g.scripts.modelled_audience_insights = "lookalike_media/legacy_v1/scripts/modelled_audience_insights.py";
        g.scripts.compute_audience_sizes = "lookalike_media/legacy_v1/scripts/compute_audience_sizes.py";
        g.narrow_grants = false;
        return g;
    }();
};

using LookalikeMediaDataRoomV1 = V1::Room;

}  // namespace zrc::lookalike_media::v1
