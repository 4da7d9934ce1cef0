#pragma once
// Audience Builder v2: rooms whose Python computations run in an environment of the room's own,
// whose tables reach them only through their validation (v2_shape/), each table validated in an
// environment of its own by the version 8 builder, with a package and nine scripts of their own;
// the creation payload adds "enableDropInvalidRows" to v1's.
#include "zrc/ab_media/v1/version.hpp"
#include "zrc/ab_media/v2_shape/graph.hpp"

namespace zrc::ab_media::v2 {

namespace fn = shared::feature_name;
using shared::When;

struct V2 : v2_shape::Shape<V2> {
    static constexpr std::string_view key = "v2";
    static constexpr shared::RecordNames names{"AbMediaComputeV2", "CreateAbMediaV2"};
    static constexpr shared::Creation creation{.validated_tables = true};
    using Compute = shared::ComputeOf<V2>;
    using Create = shared::CreateOf<V2>;
    static constexpr v2_shape::Graph graph = [] {
        // The texts v2 to v6 run, stored with v4's scripts.
        const shared::Scripts s = v1::V1::graph.scripts.with(
            "v4", {"compute_relevant_users", "compute_overlap", "get_data_attributes", "prepare_user_data",
                   "score_users", "score_users_for_model_evaluation", "create_audience_user_list",
                   "create_audience_user_list_lal", "compute_insights"});
        return v2_shape::Graph{
            .archive = "ab_media/v2/zt_media_dav.tar.gz",
            .scripts = s,
            .validation = v2_shape::validation_of<validation::v8::add_nodes_for_validation>,
        };
    }();
    // Its rooms' features say that the publisher's tables are validated, and whether invalid rows
    // are dropped.
    static constexpr auto features =
        media::append(v1::V1::features, {{fn::DROP_INVALID_ROWS, When::drop_invalid_rows},
                                          {fn::PUBLISHER_DATASET_VALIDATION, When::always}});
};

using AbMediaComputeV2 = V2::Compute;
using CreateAbMediaV2 = V2::Create;

}  // namespace zrc::ab_media::v2

// v2 comes after v1 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::ab_media::v1::V1> : std::type_identity<zrc::ab_media::v2::V2> {};
