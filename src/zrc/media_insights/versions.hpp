#pragma once
// The media insights computation versions, v0 to v5, in the order of their keys: the one list
// from which the computation member of room documents, the creation payloads and the upgrade
// chain derive (docs/adding-a-version.md). v5 is the newest version: rooms upgrade to it.
#include "zrc/media_insights/v0/version.hpp"
#include "zrc/media_insights/v1/version.hpp"
#include "zrc/media_insights/v2/version.hpp"
#include "zrc/media_insights/v3/version.hpp"
#include "zrc/media_insights/v4/version.hpp"
#include "zrc/media_insights/v5/version.hpp"
#include "zrc/versioned/document.hpp"
#include "zrc/versioned/documents_of.hpp"

namespace zrc::media_insights {

using Versions = versioned::List<v0::V0, v1::V1, v2::V2, v3::V3, v4::V4, v5::V5>;

// A version's document types.
using versioned::ComputeOf;
using versioned::CreateOf;

}  // namespace zrc::media_insights
