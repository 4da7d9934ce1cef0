#pragma once
// What an Audience Builder version is: a descriptor struct (vN/version.hpp) with
//
//     static constexpr std::string_view key;          // "v1": its key in room documents and payloads
//     static constexpr shared::RecordNames names;     // its records' names in reader errors
//     static constexpr shared::Creation creation;     // whether its rooms' tables are validated
//     using Compute = shared::ComputeOf<...>;         // its computation record
//     using Create = shared::CreateOf<...>;           // its creation payload
//     static constexpr <shape>::Graph graph;          // how its rooms compile
//     static constexpr shared::FeatureRules<N> features;  // the feature names of its new rooms
//
// deriving from its shape's Shape<V> (v0_shape/ for v0 and v1, v2_shape/ for v2 and v3, v4_shape/
// from v4 on), which gives the front end the operations it calls on the descriptor. A descriptor
// holds the previous version's values with its changes, includes the previous descriptor and says
// below its struct that it comes after it (versioned::Next); versions.hpp includes the newest.
#include <utility>

#include "zrc/ab_media/shared/create.hpp"
#include "zrc/ab_media/shared/records.hpp"
#include "zrc/media/compiler.hpp"
#include "zrc/media/room.hpp"
#include "zrc/versioned/chain.hpp"

namespace zrc::ab_media::shared {

// The operations of a version V whose rooms COMPILE compiles (the compile of V's shape, given
// V::graph); each shape's Shape<V> is this with its compile.
template <class V, auto Compile>
struct Operations {
    // The room of RECORD with FEATURES. Throws error::CompileError.
    static media::Room compile(const ComputeFields& record, const media::Features& features) {
        return Compile(V::graph, record, features);
    }

    // The new room of payload P (of V's creation record; W is V, read once V is complete).
    // Throws error::CompileError.
    template <class W = V>
    static NewRoom<W> create(typename W::Create p) {
        return shared::create<W>(std::move(p));
    }
};

}  // namespace zrc::ab_media::shared
