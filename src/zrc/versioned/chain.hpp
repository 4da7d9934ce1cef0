#pragma once
// A family's list of versions as a chain: each descriptor says which version it comes after, next
// to its own definition, and the family's versions.hpp includes the newest descriptor (which
// includes the one before it, and so on back to the oldest) and starts the list at the oldest:
//
//     // v6/version.hpp, after the descriptor V6:
//     template <>
//     struct zrc::versioned::Next<zrc::media_insights::v5::V5> : std::type_identity<zrc::media_insights::v6::V6> {};
//
//     // versions.hpp:
//     #include "zrc/media_insights/v6/version.hpp"
//     using Versions = versioned::ChainFrom<v0::V0>;  // List<v0::V0, ..., v6::V6>
//
// Registering a version is then the one line of versions.hpp that includes the newest descriptor.
#include <algorithm>
#include <type_traits>

#include "zrc/versioned/document.hpp"

namespace zrc::versioned {

// The version after VERSION in its family; void for the newest. A descriptor specializes it for
// the version it follows.
template <class Version>
struct Next : std::type_identity<void> {};

namespace chain_detail {

template <class Listed, class Version>
struct Chain;

template <class... Listed>
struct Chain<List<Listed...>, void> : std::type_identity<List<Listed...>> {};

template <class... Listed, class Version>
struct Chain<List<Listed...>, Version> : Chain<List<Listed..., Version>, typename Next<Version>::type> {};

}  // namespace chain_detail

// OLDEST and every version after it, oldest first.
template <class Oldest>
using ChainFrom = typename chain_detail::Chain<List<>, Oldest>::type;

// The newest version of the family VERSIONS: the one rooms upgrade to.
template <class Versions>
using Newest = typename Versions::template At<Versions::count - 1>;

// The version after VERSION in the family VERSIONS, which rooms of VERSION upgrade to; void for the
// newest. Read from the list rather than from Next, so that it holds wherever the list is known.
template <class Versions, class Version>
using After = std::conditional_t<(Versions::template index_of<Version>() + 1 < Versions::count),
                                 typename Versions::template At<std::min(Versions::template index_of<Version>() + 1,
                                                                         Versions::count - 1)>,
                                 void>;

}  // namespace zrc::versioned
