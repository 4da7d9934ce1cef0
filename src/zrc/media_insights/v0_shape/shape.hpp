#pragma once
// The versions of media insights rooms, all of one shape. A version is a descriptor (vN/version.hpp),
// a struct deriving from Shape<itself>, with
//
//     static constexpr std::string_view key;        // "v1": its key in room documents and payloads
//     static constexpr shared::RecordNames names;   // its records' names in reader errors
//     using Compute = shared::ComputeOf<...>;       // its computation record: a member list
//     using Create = shared::CreateOf<...>;         // its creation payload: a member list
//     static constexpr shared::FeatureRules<N> features;  // the feature names of its new rooms
//     static constexpr v0_shape::Graph graph;       // how its rooms compile (graph.hpp)
//
// A later version's values are the earlier version's with its own changes, so the difference
// reads in one place. A descriptor includes the one before it and says that it comes after it
// (versioned::Next, below the struct); media_insights/versions.hpp includes the newest and lists
// them all, oldest first: a room upgrades to the version after its own.
#include <utility>

#include "zrc/media_insights/shared/create.hpp"
#include "zrc/media_insights/shared/features.hpp"
#include "zrc/media_insights/shared/records.hpp"
#include "zrc/media_insights/v0_shape/graph.hpp"

namespace zrc::media_insights::v0_shape {

// What the front end calls on the version whose descriptor V derives from Shape<V>.
template <class V>
struct Shape {
    // The new room of the creation payload P: its features by V's rules, its requirements and
    // its computation record.
    static auto create(shared::CreateFields&& p) { return shared::create<V>(std::move(p)); }

    // The data room of RECORD, a computation of V, in a room with the feature names FEATURES.
    // Throws error::CompileError.
    static Room compile(const ComputeFields& record, const Features& features) {
        return v0_shape::compile(record, features, V::graph);
    }

    // RECORD, a computation of V, as a computation of NEXT, the version after V: NEXT's member
    // list holds every member of V's.
    template <class Next>
    static typename Next::Compute upgrade(ComputeFields&& record) {
        typename Next::Compute next;
        static_cast<ComputeFields&>(next) = std::move(record);
        return next;
    }
};

}  // namespace zrc::media_insights::v0_shape
