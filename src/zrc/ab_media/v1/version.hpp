#pragma once
// Audience Builder v1: v0's rooms with a package and user-list scripts of their own, which refuse
// an advertiser's audience where the room does not allow remarketing; its creation payload is v0's.
#include "zrc/ab_media/v0/version.hpp"

namespace zrc::ab_media::v1 {

struct V1 : v0_shape::Shape<V1> {
    static constexpr std::string_view key = "v1";
    static constexpr shared::RecordNames names{"AbMediaComputeV1", "CreateAbMediaV1"};
    static constexpr shared::Creation creation = v0::V0::creation;
    using Compute = shared::ComputeOf<V1>;
    using Create = shared::CreateOf<V1>;
    static constexpr v0_shape::Graph graph = [] {
        v0_shape::Graph g = v0::V0::graph;
        g.archive = "ab_media/v1/zt_media_dav.tar.gz";
        // The texts v1 to v6 run, stored with v4's scripts.
        g.scripts = g.scripts.with(
            "v4", {"get_audience_user_list_for_publisher", "get_audience_user_list_for_publisher_lal",
                   "get_audience_user_list_for_advertiser", "get_audience_user_list_for_advertiser_lal"});
        return g;
    }();
    static constexpr auto features = v0::V0::features;
};

using AbMediaComputeV1 = V1::Compute;
using CreateAbMediaV1 = V1::Create;

}  // namespace zrc::ab_media::v1

// v1 comes after v0 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::ab_media::v0::V0> : std::type_identity<zrc::ab_media::v1::V1> {};
