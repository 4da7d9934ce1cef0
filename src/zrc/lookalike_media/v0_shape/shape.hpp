#pragma once
// The versions of lookalike media's one node set: the legacy rooms v0 to v2 and the computations
// of v3 rooms. A version is a descriptor (vN/version.hpp, v3/compute/vN/version.hpp), a struct
// deriving from Shape<itself>, with its key, its record names and records, and
//
//     static constexpr shared::FeatureRules<N> features;  // a legacy room's features, made from its
//                                                          // record; a computation's new rooms'
//     static constexpr v0_shape::Graph graph;              // how its rooms compile (graph.hpp)
//
// each the previous version's value with its changes.
#include <string>
#include <vector>

#include "zrc/lookalike_media/shared/features.hpp"
#include "zrc/lookalike_media/shared/records.hpp"
#include "zrc/lookalike_media/v0_shape/graph.hpp"
#include "zrc/media/features.hpp"

namespace zrc::lookalike_media::v0_shape {

// What the front end calls on the version whose descriptor V derives from Shape<V>.
template <class V>
struct Shape {
    // The feature names V's rules give RECORD: a legacy room's record, or the creation payload
    // of a new v3 room.
    template <class Record>
    static Features features_of(const Record& record) {
        return media::features_of(V::features, [&record](shared::When when) { return shared::holds(record, when); });
    }

    // The data room of RECORD with the feature names FEATURES. Throws error::CompileError.
    static media::Room compile(const RoomFields& record, const Features& features) {
        return v0_shape::compile(record, features, V::graph);
    }
};

}  // namespace zrc::lookalike_media::v0_shape
