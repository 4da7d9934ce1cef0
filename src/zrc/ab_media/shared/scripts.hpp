#pragma once
// The worker scripts of an Audience Builder room: the asset (a path below assets/) of each Python
// computation's script, one per computation (both run-create triggers run one text). Every
// version names them here, as the version before it did but for the texts it changes; the rooms
// of v2 on ingest only the embeddings, and leave the other four ingestion scripts unused.
#include <string_view>

namespace zrc::ab_media::shared {

struct Scripts {
    std::string_view ingest_demographics;
    std::string_view ingest_segments;
    std::string_view ingest_embeddings;
    std::string_view ingest_audiences;
    std::string_view ingest_matching;
    std::string_view compute_relevant_users;
    std::string_view compute_overlap;
    std::string_view compute_overlap_statistics;
    std::string_view get_data_attributes;
    std::string_view prepare_user_data;
    std::string_view score_users;
    std::string_view compute_insights;
    std::string_view get_audiences_for_advertiser;
    std::string_view get_audiences_for_publisher;
    std::string_view estimate_audience_size_for_advertiser;
    std::string_view estimate_audience_size_for_advertiser_lal;
    std::string_view estimate_audience_size_for_publisher;
    std::string_view estimate_audience_size_for_publisher_lal;
    std::string_view get_lookalike_audience_statistics;
    std::string_view create_audience_user_list;
    std::string_view create_audience_user_list_lal;
    std::string_view run_create_audience_user_list;  // both triggers run this one text
    std::string_view score_users_for_model_evaluation;
    std::string_view retrieve_model_quality_report;
    std::string_view get_audience_user_list_for_publisher;
    std::string_view get_audience_user_list_for_publisher_lal;
    std::string_view get_audience_user_list_for_advertiser;
    std::string_view get_audience_user_list_for_advertiser_lal;
};

}  // namespace zrc::ab_media::shared
