#pragma once
// Audience Builder v1 rooms: the v0 graph with a new package and the audience user list
// downloads that refuse an advertiser's audience where the room does not allow remarketing.
#include "zrc/ab_media/v0/compiler.hpp"
#include "zrc/ab_media/v1/version.hpp"

namespace zrc::ab_media::v1 {

using v0::Features;
using AbMediaCompilerV1 = v0::AbMediaCompiler;
namespace P = v0::P;

inline constexpr v0::Graph GRAPH = [] {
    v0::Graph g = v0::GRAPH;
    g.archive = "ab_media/v1/zt_media_dav.tar.gz";
    g.scripts.get_audience_user_list_for_publisher = "ab_media/v1/scripts/get_audience_user_list_for_publisher.py";
    g.scripts.get_audience_user_list_for_publisher_lal =
        "ab_media/v1/scripts/get_audience_user_list_for_publisher_lal.py";
    g.scripts.get_audience_user_list_for_advertiser = "ab_media/v1/scripts/get_audience_user_list_for_advertiser.py";
    g.scripts.get_audience_user_list_for_advertiser_lal =
        "ab_media/v1/scripts/get_audience_user_list_for_advertiser_lal.py";
    return g;
}();

// The data room of a v1 room: v0's graph with v1's assets. Throws error::CompileError.
media::Room compile(const AbMediaComputeV1& compute, const Features& features,
                    const media::compatibility::ConsumerRequirements& consumes);

}  // namespace zrc::ab_media::v1
