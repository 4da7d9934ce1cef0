#pragma once
// Legacy lookalike room v2: package 0.3.0; the audiences ingested on their own, with a copy of
// their report, before the matching table; no uniqueness rule on the audiences.
#include "zrc/lookalike_media/v1/version.hpp"

namespace zrc::lookalike_media::v2 {

struct V2 {
    static constexpr std::string_view key = "v2";
    static constexpr shared::RecordNames names{.room = "LookalikeMediaDataRoomV2"};
    using Room = json::Named<shared::LegacyRoomFields, V2, &shared::RecordNames::room>;
    using Create = Room;

    static constexpr shared::Graph graph = [] {
        shared::Graph g = v1::V1::graph;
        g.archive = "lookalike_media/legacy_v2/zt_media_dav.tar.gz";
        g.archive_mount = "zt_media_dav-0.3.0.tar.gz";
        g.scripts.ingest_demographics = "lookalike_media/legacy_v2/scripts/ingest_demographics.py";
        g.scripts.ingest_segments = "lookalike_media/legacy_v2/scripts/ingest_segments.py";
        g.scripts.ingest_embeddings = "lookalike_media/legacy_v2/scripts/ingest_embeddings.py";
        g.scripts.ingest_matching_info = {};
        g.scripts.ingest_audiences = "lookalike_media/legacy_v2/scripts/ingest_audiences.py";
        g.scripts.ingest_matching = "lookalike_media/legacy_v2/scripts/ingest_matching.py";
        g.scripts.compute_relevant_users = "lookalike_media/legacy_v2/scripts/compute_relevant_users.py";
        g.scripts.overlap_basic = "lookalike_media/legacy_v2/scripts/overlap_basic.py";
        g.scripts.consentless_overlap_insights = "lookalike_media/legacy_v2/scripts/consentless_overlap_insights.py";
        g.scripts.score_users = "lookalike_media/legacy_v2/scripts/score_users.py";
        g.scripts.create_activated_audiences = "lookalike_media/legacy_v2/scripts/create_activated_audiences.py";
        g.scripts.get_lookalike_audience = "lookalike_media/legacy_v2/scripts/get_lookalike_audience.py";
        g.scripts.modelled_audience_insights = "lookalike_media/legacy_v2/scripts/modelled_audience_insights.py";
        g.scripts.compute_audience_sizes = "lookalike_media/legacy_v2/scripts/compute_audience_sizes.py";
        g.matching = shared::Matching::audiences_then_matching;
        g.unique_audiences = false;
        return g;
    }();
};

using LookalikeMediaDataRoomV2 = V2::Room;

}  // namespace zrc::lookalike_media::v2
