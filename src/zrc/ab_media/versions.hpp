#pragma once
// The Audience Builder computation versions, v0 to v7, in the order of their keys: the one list
// from which the computation member of room documents, the creation payloads and the upgrade
// derive (docs/adding-a-version.md).
//
// A version is its descriptor (vN/version.hpp, shared/version.hpp), which says how it differs
// from the version before it: its key and record names, its creation switch (`creation`,
// shared/records.hpp), the feature names of its new rooms (`features`, shared/create.hpp), and
// the value of its shape's Graph it compiles with (`graph`: validation builder and assets),
// deriving from that shape's Shape<V> (v0_shape/, v2_shape/, v4_shape/). Each descriptor includes
// the one before it and says that it comes after it (versioned::Next, below its struct); the one
// include below names the newest version.
#include "zrc/ab_media/v7/version.hpp"
#include "zrc/versioned/chain.hpp"
#include "zrc/versioned/document.hpp"
#include "zrc/versioned/documents_of.hpp"

namespace zrc::ab_media {

using Versions = versioned::ChainFrom<v0::V0>;

// A version's document types.
using versioned::ComputeOf;
using versioned::CreateOf;

}  // namespace zrc::ab_media
