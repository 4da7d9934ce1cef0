#pragma once
// The data lab computation versions, in the order of their keys: the one list from which the
// computation member of data lab documents and the creation inputs derive
// (docs/adding-a-version.md).
//
// A version is a descriptor struct (vN/version.hpp) that states how its rooms differ from those
// of the version before it, and what creation writes into its new labs:
//
//     struct V8 : v7_shape::Shape<V8> {
//         ZRC_DATA_LAB_RECORDS(8, v7);  // its key, names and records: creation members of v7
//         static constexpr v7_shape::Graph graph = [] {
//             v7_shape::Graph g = v7::V7::graph;
//             g.validate = validation::validate_with<validation::v9::add_nodes_for_validation>;
//             return g;
//         }();
//         static constexpr auto features =
//             media::prepend(v7::V7::features, {{"FIXED_VALIDATION_DROP_DUPLICATES_BUG", When::always}});
//         static constexpr auto optional_datasets = v7::V7::optional_datasets;
//         static constexpr auto required = v7::V7::required;
//     };
//
// Each descriptor includes the one before it and says that it comes after it (versioned::Next,
// below its struct); the one include below names the newest version.
#include "zrc/data_lab/v15/version.hpp"
#include "zrc/versioned/chain.hpp"
#include "zrc/versioned/document.hpp"
#include "zrc/versioned/documents_of.hpp"

namespace zrc::data_lab {

using Versions = versioned::ChainFrom<v0::V0>;

// A version's document types.
using versioned::ComputeOf;
using versioned::CreateOf;

}  // namespace zrc::data_lab
