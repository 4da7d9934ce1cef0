#pragma once
// Lookalike room v3: its feature names, what it consumes, and a computation that is a versioned
// document of its own, {"v3": {"features": [...], "consumes": {...}, "compute": {"v1": {...}}}}
// (the front end's data_room/v3_room.hpp, over the computations v3/compute/vN/).
#include <string_view>

#include "zrc/lookalike_media/v2/version.hpp"

namespace zrc::lookalike_media::v3 {

struct LookalikeMediaDavWrapper;
namespace compute {
struct CreateLookalikeMediaDavCompute;
}  // namespace compute

// A room of no node set of its own: its documents hold a computation of the versions of
// ComputeVersions, which compile the room.
struct V3 {
    static constexpr std::string_view key = "v3";
    using Room = LookalikeMediaDavWrapper;
    using Create = compute::CreateLookalikeMediaDavCompute;
};

}  // namespace zrc::lookalike_media::v3

// v3 comes after v2 (lookalike_media/versions.hpp).
template <>
struct zrc::versioned::Next<zrc::lookalike_media::v2::V2> : std::type_identity<zrc::lookalike_media::v3::V3> {};
