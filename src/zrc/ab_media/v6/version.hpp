#pragma once
// Audience Builder v6: v5's rooms validated by the version 11 builder.
#include "zrc/ab_media/v5/version.hpp"

namespace zrc::ab_media::v6 {

struct V6 : v4_shape::Shape<V6> {
    static constexpr std::string_view key = "v6";
    static constexpr shared::RecordNames names{"AbMediaComputeV6", "CreateAbMediaV6"};
    static constexpr shared::Creation creation = v5::V5::creation;
    using Compute = shared::ComputeOf<V6>;
    using Create = shared::CreateOf<V6>;
    static constexpr v4_shape::Graph graph = [] {
        v4_shape::Graph g = v5::V5::graph;
        g.validate = v4_shape::validation_of<validation::v11::add_nodes_for_validation>;
        return g;
    }();
    static constexpr auto features = v5::V5::features;
};

using AbMediaComputeV6 = V6::Compute;
using CreateAbMediaV6 = V6::Create;

}  // namespace zrc::ab_media::v6

// v6 comes after v5 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::ab_media::v5::V5> : std::type_identity<zrc::ab_media::v6::V6> {};
