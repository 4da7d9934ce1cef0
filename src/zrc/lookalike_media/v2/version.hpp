#pragma once
// Legacy lookalike room v2: package 0.3.0; the audiences ingested on their own, with a copy of
// their report, before the matching table; no uniqueness rule on the audiences.
#include "zrc/lookalike_media/v1/version.hpp"

namespace zrc::lookalike_media::v2 {

struct V2 : v0_shape::Shape<V2> {
    static constexpr std::string_view key = "v2";
    static constexpr shared::RecordNames names{.room = "LookalikeMediaDataRoomV2"};
    using Room = shared::RoomOf<shared::RoomMembers::legacy, V2>;
    using Create = Room;

    static constexpr v0_shape::Graph graph = [] {
        v0_shape::Graph g = v1::V1::graph;
        g.archive = "lookalike_media/legacy_v2/zt_media_dav.tar.gz";
        g.archive_mount = "zt_media_dav-0.3.0.tar.gz";
        g.scripts = g.scripts.with("legacy_v2",
                                   {"ingest_demographics", "ingest_segments", "ingest_embeddings", "ingest_audiences",
                                    "ingest_matching", "compute_relevant_users", "overlap_basic",
                                    "consentless_overlap_insights", "score_users", "create_activated_audiences",
                                    "get_lookalike_audience", "modelled_audience_insights", "compute_audience_sizes"});
        g.matching = v0_shape::Matching::audiences_then_matching;
        g.unique_audiences = false;
        return g;
    }();
    static constexpr auto features = v1::V1::features;
};

using LookalikeMediaDataRoomV2 = V2::Room;

}  // namespace zrc::lookalike_media::v2

// v2 comes after v1 (lookalike_media/versions.hpp).
template <>
struct zrc::versioned::Next<zrc::lookalike_media::v1::V1> : std::type_identity<zrc::lookalike_media::v2::V2> {};
