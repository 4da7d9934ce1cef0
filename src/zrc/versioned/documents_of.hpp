#pragma once
// A version's computation and creation records for the families that version both (media
// insights, Audience Builder, data lab): the descriptor's Compute and Create, or the placeholder
// standing in for each of them.
#include "zrc/versioned/document.hpp"

namespace zrc::versioned {

template <class Version>
struct DocumentsOf {
    using Compute = typename Version::Compute;
    using Create = typename Version::Create;
};
template <Key Family, Key K>
struct DocumentsOf<NotBuilt<Family, K>> {
    using Compute = NotBuilt<Family, K>;
    using Create = NotBuilt<Family, K>;
};
template <class Version>
using ComputeOf = typename DocumentsOf<Version>::Compute;
template <class Version>
using CreateOf = typename DocumentsOf<Version>::Create;

}  // namespace zrc::versioned
