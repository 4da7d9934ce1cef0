#pragma once
// Audience Builder v4: rooms whose publisher's tables are validated by the rules of the data labs
// that publish them (v4_shape/), with the version 9 validation builder, the package build
// "ab_media/v4" and v3's scripts. Created as v3's rooms are.
#include "zrc/ab_media/v3/version.hpp"
#include "zrc/ab_media/v4_shape/graph.hpp"

namespace zrc::ab_media::v4 {

struct V4 : v4_shape::Shape<V4> {
    static constexpr std::string_view key = "v4";
    static constexpr shared::RecordNames names{"AbMediaComputeV4", "CreateAbMediaV4"};
    static constexpr shared::Creation creation = v3::V3::creation;
    using Compute = shared::ComputeOf<V4>;
    using Create = shared::CreateOf<V4>;
    static constexpr v4_shape::Graph graph = {
        .validate = v4_shape::validation_of<validation::v9::add_nodes_for_validation>,
        .archive = "ab_media/v4/zt_media_dav.tar.gz",
        .scripts = v3::V3::graph.scripts,
    };
    static constexpr auto features = v3::V3::features;
};

using AbMediaComputeV4 = V4::Compute;
using CreateAbMediaV4 = V4::Create;

}  // namespace zrc::ab_media::v4

// v4 comes after v3 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::ab_media::v3::V3> : std::type_identity<zrc::ab_media::v4::V4> {};
