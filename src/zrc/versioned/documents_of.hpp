#pragma once
// A version's computation and creation records for the families that version both (media
// insights, Audience Builder, data lab): the descriptor's Compute and Create.
#include "zrc/versioned/document.hpp"

namespace zrc::versioned {

template <class Version>
using ComputeOf = typename Version::Compute;
template <class Version>
using CreateOf = typename Version::Create;

}  // namespace zrc::versioned
