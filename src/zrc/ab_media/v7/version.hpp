#pragma once
// Audience Builder v7: v6's rooms validated by the version 12 builder, with a package of their
// own, whose Spark session finds its inputs itself: the scripts that opened theirs over the
// files they read open it without arguments. The newest version: every room upgrades to it.
#include "zrc/ab_media/v6/version.hpp"

namespace zrc::ab_media::v7 {

struct V7 {
    static constexpr std::string_view key = "v7";
    static constexpr shared::RecordNames names{"AbMediaComputeV7", "CreateAbMediaV7"};
    static constexpr shared::Creation creation = v6::V6::creation;
    using Compute = shared::ComputeOf<V7>;
    using Create = shared::CreateOf<V7>;
    static constexpr auto compile = v6::V6::compile;
    static constexpr lab_rules_graph::Graph graph = [] {
        lab_rules_graph::Graph g = v6::V6::graph;
        g.validate = validation::v12::add_nodes_for_validation;
        g.archive = "ab_media/v7/zt_media_dav.tar.gz";
        shared::Scripts& s = g.scripts;
        s.ingest_embeddings = "ab_media/v7/scripts/ingest_embeddings.py";
        s.compute_relevant_users = "ab_media/v7/scripts/compute_relevant_users.py";
        s.compute_overlap = "ab_media/v7/scripts/compute_overlap.py";
        s.get_data_attributes = "ab_media/v7/scripts/get_data_attributes.py";
        s.compute_insights = "ab_media/v7/scripts/compute_insights.py";
        s.prepare_user_data = "ab_media/v7/scripts/prepare_user_data.py";
        s.score_users = "ab_media/v7/scripts/score_users.py";
        s.score_users_for_model_evaluation = "ab_media/v7/scripts/score_users_for_model_evaluation.py";
        s.create_audience_user_list = "ab_media/v7/scripts/create_audience_user_list.py";
        s.create_audience_user_list_lal = "ab_media/v7/scripts/create_audience_user_list_lal.py";
        s.get_audience_user_list_for_publisher = "ab_media/v7/scripts/get_audience_user_list_for_publisher.py";
        s.get_audience_user_list_for_publisher_lal = "ab_media/v7/scripts/get_audience_user_list_for_publisher_lal.py";
        s.get_audience_user_list_for_advertiser = "ab_media/v7/scripts/get_audience_user_list_for_advertiser.py";
        s.get_audience_user_list_for_advertiser_lal = "ab_media/v7/scripts/get_audience_user_list_for_advertiser_lal.py";
        return g;
    }();
};

using AbMediaComputeV7 = V7::Compute;
using CreateAbMediaV7 = V7::Create;

}  // namespace zrc::ab_media::v7
