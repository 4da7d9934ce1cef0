#pragma once
// Audience Builder v5: v4's rooms validated by the version 10 builder, created with the feature of
// the validation's fixed duplicate rows under pandas.
#include "zrc/ab_media/v4/version.hpp"

namespace zrc::ab_media::v5 {

namespace fn = shared::feature_name;
using shared::When;

struct V5 : v4_shape::Shape<V5> {
    static constexpr std::string_view key = "v5";
    static constexpr shared::RecordNames names{"AbMediaComputeV5", "CreateAbMediaV5"};
    static constexpr shared::Creation creation = v4::V4::creation;
    using Compute = shared::ComputeOf<V5>;
    using Create = shared::CreateOf<V5>;
    static constexpr v4_shape::Graph graph = [] {
        v4_shape::Graph g = v4::V4::graph;
        g.validate = v4_shape::validation_of<validation::v10::add_nodes_for_validation>;
        return g;
    }();
    static constexpr auto features =
        media::append(v4::V4::features, {{fn::FIXED_VALIDATION_DROP_DUPLICATES_BUG_PANDAS, When::always}});
};

using AbMediaComputeV5 = V5::Compute;
using CreateAbMediaV5 = V5::Create;

}  // namespace zrc::ab_media::v5

// v5 comes after v4 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::ab_media::v4::V4> : std::type_identity<zrc::ab_media::v5::V5> {};
