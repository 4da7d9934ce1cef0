#pragma once
// The data lab computation versions, v0 to v15, in the order of their keys: the one list from
// which the computation member of data lab documents and the creation inputs derive
// (docs/adding-a-version.md).
//
// A version is a descriptor struct (vN/version.hpp) that states how its rooms differ from those
// of the version before it:
//
//     struct V8 : shared::Shape<V8> {
//         ZRC_DATA_LAB_RECORDS(8, v7);  // its key, names and records: creation members of v7
//         static constexpr graph::Graph graph = [] {
//             graph::Graph g = v7::V7::graph;
//             g.validate = validation::validate_with<validation::v9::add_nodes_for_validation>;
//             return g;
//         }();
//     };
//
// Creation derives a new lab's features and provided flags from the version's position in this
// list and the creation record's switches (compiler/data_lab.cpp), so a descriptor says nothing
// about them. Each descriptor includes the one before it.
#include "zrc/data_lab/v15/version.hpp"
#include "zrc/versioned/document.hpp"
#include "zrc/versioned/documents_of.hpp"

namespace zrc::data_lab {

using Versions = versioned::List<v0::V0, v1::V1, v2::V2, v3::V3, v4::V4, v5::V5, v6::V6, v7::V7, v8::V8, v9::V9,
                                 v10::V10, v11::V11, v12::V12, v13::V13, v14::V14, v15::V15>;

// A version's document types.
using versioned::ComputeOf;
using versioned::CreateOf;

}  // namespace zrc::data_lab
