#pragma once
// Lookalike room v3: its feature names, what it consumes, and a computation that is a versioned
// document of its own, {"v3": {"features": [...], "consumes": {...}, "compute": {"v1": {...}}}}
// (v3/room.hpp; the computations are v3/compute/vN/).
#include <string_view>

#include "zrc/lookalike_media/v2/version.hpp"

namespace zrc::lookalike_media::v3 {

struct LookalikeMediaDavWrapper;
namespace compute {
struct CreateLookalikeMediaDavCompute;
}  // namespace compute

struct V3 {
    static constexpr std::string_view key = "v3";
    using Room = LookalikeMediaDavWrapper;
    using Create = compute::CreateLookalikeMediaDavCompute;
};

}  // namespace zrc::lookalike_media::v3

// v3 comes after v2 (lookalike_media/versions.hpp).
template <>
struct zrc::versioned::Next<zrc::lookalike_media::v2::V2> : std::type_identity<zrc::lookalike_media::v3::V3> {};
