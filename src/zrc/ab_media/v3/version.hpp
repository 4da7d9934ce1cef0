#pragma once
// Audience Builder v3: v2's rooms with the tables validated in one environment for all of them
// (the version 9 builder), created with the feature of the validation's fixed duplicate rows.
#include "zrc/ab_media/v2/version.hpp"

namespace zrc::ab_media::v3 {

namespace fn = shared::feature_name;
using shared::When;

struct V3 : v2_shape::Shape<V3> {
    static constexpr std::string_view key = "v3";
    static constexpr shared::RecordNames names{"AbMediaComputeV3", "CreateAbMediaV3"};
    static constexpr shared::Creation creation = v2::V2::creation;
    using Compute = shared::ComputeOf<V3>;
    using Create = shared::CreateOf<V3>;
    static constexpr v2_shape::Graph graph = [] {
        v2_shape::Graph g = v2::V2::graph;
        g.validation = v2_shape::validation_of<validation::v9::add_nodes_for_validation>;
        return g;
    }();
    static constexpr auto features =
        media::append(v2::V2::features, {{fn::FIXED_VALIDATION_DROP_DUPLICATES_BUG, When::always}});
};

using AbMediaComputeV3 = V3::Compute;
using CreateAbMediaV3 = V3::Create;

}  // namespace zrc::ab_media::v3

// v3 comes after v2 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::ab_media::v2::V2> : std::type_identity<zrc::ab_media::v3::V3> {};
