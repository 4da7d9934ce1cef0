#pragma once
// The node set of lookalike media rooms, legacy rooms v0 to v2 and computations v0 to v3 alike:
// the enclaves, the dataset leaves with the validation of the advertiser's audiences, the
// ingestion of the uploaded tables, the package and the configuration the scripts read, the
// Python computations of the lookalike workflow, the debug copies, the permissions of the four
// roles and the authentication method; then the participants' user permissions. A room version
// is a Graph value: its assets and the switches by which it differs from the others.
#include <cstdint>
#include <string_view>
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "zrc/lookalike_media/shared/records.hpp"
#include "zrc/media/compiler.hpp"
#include "zrc/media/version.hpp"

namespace zrc::lookalike_media::v0_shape {

using Features = std::vector<std::string>;
using shared::RoomFields;

// How the advertiser's audiences and the publisher's matching table reach the computations.
enum class Matching : std::uint8_t {
    // One node joins the validated audiences with the matching table (legacy v0 and v1).
    matching_info,
    // The audiences ingested on their own, with a copy of their ingestion report, then the
    // matching table against them (legacy v2 on).
    audiences_then_matching,
};

struct Graph {
    std::string_view archive;        // the package zt_media_dav
    std::string_view archive_mount;  // the path the containers mount it under
    // The scripts of the Python nodes, each named by its node; the views' never changed.
    media::Scripts scripts;
    media::Validate validate;  // of the advertiser's audiences
    Matching matching = Matching::audiences_then_matching;
    // The audiences table refuses a (matching id, audience type) pair twice (legacy v0 and v1).
    bool unique_audiences = false;
    // Only the advertiser and the agency run the audience sizes, only the advertiser writes the
    // activated audiences (legacy v0).
    bool narrow_grants = false;
    // The scripts' configuration "lm_dav_config.json", mounted by every container, in place of
    // the empty "media_data_room_config.json"; the training data prepared apart from the scoring;
    // the model quality report and the debug copies as the features ask (computations v1 on).
    bool worker_config = false;
    // The activated audiences' leaf is rate limited with the datasets (until computation v1).
    bool rate_limited_activated_audiences = true;
};

// The data room of RECORD with the feature names FEATURES (a legacy room's are made from its
// switches). Throws error::CompileError.
media::Room compile(const RoomFields& record, const Features& features, const Graph& graph);

}  // namespace zrc::lookalike_media::v0_shape
