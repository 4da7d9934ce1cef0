#pragma once
// The compute graph of media insights rooms: the worker configuration and the analysis package,
// the enclaves, the dataset leaves with the validation of the advertiser's audiences, the
// ingestion, the analyses and audience activations the features switch on, the debug companions,
// and the permissions of every role. A version is a Graph value: its assets and the switches by
// which it differs from the first version.
#include <string_view>
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "zrc/media/compiler.hpp"
#include "zrc/media/features.hpp"

namespace zrc::media_insights::shared {

using media::Features;
using media::RecordView;
using media::Room;
using media::view;
namespace feature_name = media::feature_name;

// The asset (a path below assets/) of the script of each Python node.
struct Scripts {
    std::string_view ingest_demographics;
    std::string_view ingest_segments;
    std::string_view ingest_embeddings;
    std::string_view ingest_audiences;
    std::string_view ingest_matching;
    std::string_view compute_relevant_users;
    std::string_view overlap_basic;
    std::string_view compute_overlap_statistics;
    std::string_view prepare_training_data;
    std::string_view score_users;
    std::string_view score_users_for_model_evaluation;  // with the model quality service only
    std::string_view persist_lookalike_audience_users;
    std::string_view compute_insights;
    std::string_view get_audiences_for_advertiser;
    std::string_view get_audiences_for_publisher;
    std::string_view compute_available_audiences;
    std::string_view get_audience_user_list;
    std::string_view get_audience_user_list_for_advertiser;  // with data partners only
    std::string_view retrieve_model_quality_report;
};

struct Graph {
    std::string_view archive;  // the package zt_media_dav
    Scripts scripts;
    // "lm_dav_config.json" says whether the insights hide absolute values (from v1 on).
    bool config_hides_absolute_values = false;
    // The data partner role, the advertiser's own audience download, and their permissions (from v2 on).
    bool data_partners = false;
    // Audiences to exclude: a feature that opens the audience activation on its own, and the
    // matching data and the overlap mounted by the audience nodes (from v3 on).
    bool exclusion_targeting = false;
    // Model evaluation by scoring of its own, whose report only the platform's model quality
    // service reads (from v3 on).
    bool model_quality_service = false;
    // Tables handed between the nodes as Parquet: the audiences validated into Parquet, and no
    // container asks for more than the worker's default resources (from v4 on).
    bool parquet = false;

};

// The data room of RECORD. Throws error::CompileError.
Room compile(const RecordView& record, const Features& features, const Graph& version);

}  // namespace zrc::media_insights::shared
