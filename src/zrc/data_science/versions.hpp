#pragma once
// The data science schema versions, v4 to v16, in the order of their keys: the one list from which
// the versioned room and commit documents, the commit compile contexts and the upgrade chain
// derive (docs/adding-a-version.md). Each descriptor includes the one before it and says that it
// comes after it (versioned::Next); the one include below names the newest version, which rooms
// upgrade to.
#include "zrc/data_science/v16/version.hpp"
#include "zrc/versioned/chain.hpp"
#include "zrc/versioned/document.hpp"

namespace zrc::data_science {

using Versions = versioned::ChainFrom<v4::V4>;

// A version's document types.
template <class Version>
using RoomOf = typename Version::Room;
template <class Version>
using CommitOf = typename Version::Commit;

}  // namespace zrc::data_science
