#pragma once
// Counting the members of an aggregate, so that a record's schema (or a reader written by hand)
// can be checked to cover all of them: a member left out would be silently dropped by reading and
// writing. Cheap enough for any header: two brace-initialization probes per check.
#include <cstddef>
#include <type_traits>
#include <utility>

namespace zrc::json {

namespace detail {

// An initializer for a member of any type; only named in the probe below, never called.
template <std::size_t>
struct AnyMember {
    template <class T>
    operator T() const;
};

template <class C, std::size_t... I>
constexpr bool takes_initializers(std::index_sequence<I...>) {
    return requires { C{AnyMember<I>{}...}; };
}

}  // namespace detail

// Whether C is an aggregate of exactly N members: braces take N initializers and not N + 1. A base
// class takes one initializer, so it counts as one member: a record is declared on a struct of its
// own members (a type deriving from it to be read as it adds nothing when has_members<D, 1>()).
template <class C, std::size_t N>
constexpr bool has_members() {
    if constexpr (!std::is_aggregate_v<C>) {
        return false;
    } else {
        return detail::takes_initializers<C>(std::make_index_sequence<N>{}) &&
               !detail::takes_initializers<C>(std::make_index_sequence<N + 1>{});
    }
}

}  // namespace zrc::json
