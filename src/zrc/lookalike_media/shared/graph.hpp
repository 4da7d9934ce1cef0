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

namespace zrc::lookalike_media::shared {

using Features = std::vector<std::string>;

// The asset (a path below assets/) of each script node, by the node that runs it; empty where the
// room has no such node.
struct Scripts {
    std::string_view ingest_demographics;
    std::string_view ingest_segments;
    std::string_view ingest_embeddings;
    std::string_view ingest_matching_info;
    std::string_view ingest_audiences;
    std::string_view ingest_matching;
    std::string_view compute_relevant_users;
    std::string_view overlap_basic;
    std::string_view consentless_overlap_insights;
    std::string_view prepare_training_data;
    std::string_view score_users;
    std::string_view create_activated_audiences;
    std::string_view get_lookalike_audience;
    std::string_view modelled_audience_insights;
    std::string_view modelled_audience_insights_view;
    std::string_view view_activated_audiences;
    std::string_view view_published_activated_audiences;
    std::string_view compute_audience_sizes;
    std::string_view retrieve_model_quality_report;
};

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
    Scripts scripts;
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

// What the node set reads of a room record besides its view: the scripts' debug switch.
struct Input {
    media::RecordView record;
    bool enableDebugMode = false;
};

// The data room of INPUT with the feature names FEATURES (a legacy room's are made from its
// switches). Throws error::CompileError, also when this build lacks an asset of the graph.
media::Room compile(const Input& input, const Features& features, const Graph& graph);

// The view of the legacy room record and of the computation records.
media::RecordView view(const LegacyRoomFields& record);
media::RecordView view(const ComputeFieldsV0& record);
media::RecordView view(const ComputeFieldsV1& record);

}  // namespace zrc::lookalike_media::shared
