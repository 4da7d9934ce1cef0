#pragma once
// The compute graph of media insights rooms: the worker configuration and the analysis package,
// the enclaves, the dataset leaves with the validation of the advertiser's audiences, the
// ingestion, the analyses and audience activations the features switch on, the debug companions,
// and the permissions of every role. A version is a Graph value: its assets and the switches by
// which it differs from the first version.
#include <array>
#include <string_view>
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "zrc/media/compiler.hpp"
#include "zrc/media/features.hpp"
#include "zrc/media/version.hpp"

namespace zrc::media_insights::v0_shape {

using media::Features;
using media::ComputeFields;
using media::Room;
namespace feature_name = media::feature_name;

struct Graph;

// Nodes that a version adds to the graph of its predecessor, with their permissions: code of the
// version's own (vN/), run after the shared graph's nodes, debug companions and grants.
using AddNodes = void (*)(media::Compiler& c, const Graph& version);

struct Graph {
    std::string_view archive;  // the package zt_media_dav
    // The scripts of the Python nodes; score_users_for_model_evaluation runs with the model quality
    // service only, get_audience_user_list_for_advertiser with data partners only.
    media::Scripts scripts;
    media::Validate validate;  // of the advertiser's audiences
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
    // Tables handed between the nodes as Parquet: no container asks for more than the worker's
    // default resources (from v4 on, whose validation writes the audiences as Parquet).
    bool parquet = false;
    // The nodes the versions added, in the order they were added.
    std::array<AddNodes, 4> added{};
};

// The data room of RECORD. Throws error::CompileError.
Room compile(const ComputeFields& record, const Features& features, const Graph& version);

}  // namespace zrc::media_insights::v0_shape
