#pragma once
// The Audience Builder computation versions, v0 to v7, in the order of their keys: the one list
// from which the computation member of room documents, the creation payloads and the upgrade
// derive (docs/adding-a-version.md).
//
// A version is its descriptor (vN/version.hpp), which says how it differs from the version
// before it: its key and record names, its creation switches (`creation`, shared/records.hpp),
// the shape that compiles its rooms (`compile`, one of ingest_graph/, env_graph/,
// lab_rules_graph/) and the value of that shape's Graph it compiles with (`graph`: validation
// builder and assets).
#include "zrc/ab_media/v0/version.hpp"
#include "zrc/ab_media/v1/version.hpp"
#include "zrc/ab_media/v2/version.hpp"
#include "zrc/ab_media/v3/version.hpp"
#include "zrc/ab_media/v4/version.hpp"
#include "zrc/ab_media/v5/version.hpp"
#include "zrc/ab_media/v6/version.hpp"
#include "zrc/ab_media/v7/version.hpp"
#include "zrc/versioned/document.hpp"
#include "zrc/versioned/documents_of.hpp"

namespace zrc::ab_media {

using Versions = versioned::List<v0::V0, v1::V1, v2::V2, v3::V3, v4::V4, v5::V5, v6::V6, v7::V7>;

// The version rooms upgrade to: the newest.
using Latest = v7::V7;

// A version's document types.
using versioned::ComputeOf;
using versioned::CreateOf;

}  // namespace zrc::ab_media
