#pragma once
// The data science schema versions, v4 to v16, in the order of their keys: the one list from which
// the versioned room and commit documents, the commit compile contexts and the upgrade chain
// derive. Adding a version adds its descriptor here (docs/adding-a-version.md).
#include "zrc/data_science/v10/version.hpp"
#include "zrc/data_science/v11/version.hpp"
#include "zrc/data_science/v12/version.hpp"
#include "zrc/data_science/v13/version.hpp"
#include "zrc/data_science/v14/version.hpp"
#include "zrc/data_science/v15/version.hpp"
#include "zrc/data_science/v16/version.hpp"
#include "zrc/data_science/v8/version.hpp"
#include "zrc/data_science/v9/version.hpp"
#include "zrc/versioned/document.hpp"

namespace zrc::data_science {

using Versions = versioned::List<v4::V4, v5::V5, v6::V6, v7::V7, v8::V8, v9::V9, v10::V10, v11::V11, v12::V12, v13::V13,
                                 v14::V14, v15::V15, v16::V16>;

// A version's document types.
template <class Version>
using RoomOf = typename Version::Room;
template <class Version>
using CommitOf = typename Version::Commit;

}  // namespace zrc::data_science
