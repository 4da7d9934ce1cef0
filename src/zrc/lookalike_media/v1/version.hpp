#pragma once
// Legacy lookalike room v1: v0's record and graph with package 0.2.0 and its scripts, and the
// grants of the later rooms (without the audiences' report, which it does not have).
#include "zrc/lookalike_media/v0/version.hpp"

namespace zrc::lookalike_media::v1 {

struct V1 : v0_shape::Shape<V1> {
    static constexpr std::string_view key = "v1";
    static constexpr shared::RecordNames names{.room = "LookalikeMediaDataRoomV1"};
    using Room = shared::RoomOf<shared::RoomMembers::legacy, V1>;
    using Create = Room;

    static constexpr v0_shape::Graph graph = [] {
        v0_shape::Graph g = v0::V0::graph;
        g.archive = "lookalike_media/legacy_v1/zt_media_dav.tar.gz";
        g.archive_mount = "zt_media_dav-0.2.0.tar.gz";
        g.scripts = g.scripts.with("legacy_v1",
                                   {"ingest_demographics", "ingest_segments", "ingest_embeddings",
                                    "ingest_matching_info", "compute_relevant_users", "overlap_basic",
                                    "consentless_overlap_insights", "score_users", "create_activated_audiences",
                                    "get_lookalike_audience", "modelled_audience_insights", "compute_audience_sizes"});
        g.narrow_grants = false;
        return g;
    }();
    static constexpr auto features = v0::V0::features;
};

using LookalikeMediaDataRoomV1 = V1::Room;

}  // namespace zrc::lookalike_media::v1

// v1 comes after v0 (lookalike_media/versions.hpp).
template <>
struct zrc::versioned::Next<zrc::lookalike_media::v0::V0> : std::type_identity<zrc::lookalike_media::v1::V1> {};
