#pragma once
// Legacy lookalike room v0: one flat record; package 0.1.0; the audiences and the matching table
// ingested by one node; unique audience rows; the audience sizes run by the advertiser and the
// agency only.
#include <string_view>

#include "json/json.hpp"
#include "zrc/lookalike_media/shared/records.hpp"
#include "zrc/lookalike_media/v0_shape/shape.hpp"
#include "zrc/versioned/chain.hpp"

namespace zrc::lookalike_media::v0 {

namespace fn = shared::feature_name;
using shared::When;

struct V0 : v0_shape::Shape<V0> {
    static constexpr std::string_view key = "v0";
    static constexpr shared::RecordNames names{.room = "LookalikeMediaDataRoomV0"};
    using Room = shared::RoomOf<shared::RoomMembers::legacy, V0>;
    using Create = Room;

    static constexpr v0_shape::Graph graph{
        .archive = "lookalike_media/legacy_v0/zt_media_dav.tar.gz",
        .archive_mount = "zt_media_dav-0.1.0.tar.gz",
        .scripts = media::Scripts("lookalike_media", "legacy_v0"),
        .validate = media::validate_table<validation::v2::add_nodes_for_validation>,
        .matching = v0_shape::Matching::matching_info,
        .unique_audiences = true,
        .narrow_grants = true,
    };

    // The room's features, made from its record's permission switches; the compilers see no
    // others.
    static constexpr shared::FeatureRules<2> features{{
        {fn::AUDIT_LOG_RETRIEVAL, When::audit_log_retrieval},
        {fn::DEV_COMPUTATIONS, When::dev_computations},
    }};
};

using LookalikeMediaDataRoomV0 = V0::Room;

}  // namespace zrc::lookalike_media::v0
