#pragma once
// The media insights computation versions, in the order of their keys: the one list from which
// the computation member of room documents, the creation payloads and the upgrade chain derive
// (docs/adding-a-version.md). Each descriptor includes the one before it and says that it comes
// after it (versioned::Next); the one include below names the newest version, which rooms
// upgrade to.
#include "zrc/media_insights/v5/version.hpp"
#include "zrc/versioned/chain.hpp"
#include "zrc/versioned/document.hpp"
#include "zrc/versioned/documents_of.hpp"

namespace zrc::media_insights {

using Versions = versioned::ChainFrom<v0::V0>;

// A version's document types.
using versioned::ComputeOf;
using versioned::CreateOf;

}  // namespace zrc::media_insights
