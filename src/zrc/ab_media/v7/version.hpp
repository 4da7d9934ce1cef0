#pragma once
// Audience Builder v7: v6's rooms validated by the version 12 builder, with a package of their
// own, whose Spark session finds its inputs itself: the scripts that opened theirs over the
// files they read open it without arguments.
#include "zrc/ab_media/v6/version.hpp"

namespace zrc::ab_media::v7 {

struct V7 : v4_shape::Shape<V7> {
    static constexpr std::string_view key = "v7";
    static constexpr shared::RecordNames names{"AbMediaComputeV7", "CreateAbMediaV7"};
    static constexpr shared::Creation creation = v6::V6::creation;
    using Compute = shared::ComputeOf<V7>;
    using Create = shared::CreateOf<V7>;
    static constexpr v4_shape::Graph graph = [] {
        v4_shape::Graph g = v6::V6::graph;
        g.validate = v4_shape::validation_of<validation::v12::add_nodes_for_validation>;
        g.archive = "ab_media/v7/zt_media_dav.tar.gz";
        g.scripts = g.scripts.with(
            "v7", {"ingest_embeddings", "compute_relevant_users", "compute_overlap", "get_data_attributes",
                   "compute_insights", "prepare_user_data", "score_users", "score_users_for_model_evaluation",
                   "create_audience_user_list", "create_audience_user_list_lal", "get_audience_user_list_for_publisher",
                   "get_audience_user_list_for_publisher_lal", "get_audience_user_list_for_advertiser",
                   "get_audience_user_list_for_advertiser_lal"});
        return g;
    }();
    static constexpr auto features = v6::V6::features;
};

using AbMediaComputeV7 = V7::Compute;
using CreateAbMediaV7 = V7::Create;

}  // namespace zrc::ab_media::v7

// v7 comes after v6 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::ab_media::v6::V6> : std::type_identity<zrc::ab_media::v7::V7> {};
