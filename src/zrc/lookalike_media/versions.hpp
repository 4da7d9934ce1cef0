#pragma once
// The lookalike media versions, in the order of their keys: the lists from which the room
// documents and creation payloads derive (docs/adding-a-version.md). A room is a legacy record,
// v0 to v2, or a v3 room, whose computation is a versioned document of its own; the computations
// of v3 rooms are the versions that grow. Each descriptor includes the one before it and says
// that it comes after it (versioned::Next); the includes below name the newest room version and
// the newest computation.
#include "zrc/lookalike_media/v3/compute/v3/version.hpp"
#include "zrc/lookalike_media/v3/version.hpp"
#include "zrc/versioned/chain.hpp"

namespace zrc::lookalike_media {

// The room documents: {"v0": record} to {"v2": record}, {"v3": {...}}.
using Versions = versioned::ChainFrom<v0::V0>;

// The computations of v3 rooms: {"v0": record} to {"v3": record}.
using ComputeVersions = versioned::ChainFrom<v3::compute::v0::V0>;

}  // namespace zrc::lookalike_media
