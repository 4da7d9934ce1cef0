#pragma once
// Data lab v9: validation builder v10.
#include "zrc/data_lab/v8/version.hpp"

namespace zrc::data_lab::v9 {

using shared::When;

struct V9 : v7_shape::Shape<V9> {
    ZRC_DATA_LAB_RECORDS(9, v7);
    static constexpr v7_shape::Graph graph = [] {
        v7_shape::Graph g = v8::V8::graph;
        g.validate = validation::validate_with<validation::v10::add_nodes_for_validation>;
        return g;
    }();
    static constexpr auto features =
        media::insert_after(v8::V8::features, "FIXED_VALIDATION_DROP_DUPLICATES_BUG",
                             {{"FIXED_VALIDATION_DROP_DUPLICATES_BUG_PANDAS", When::always}});
    static constexpr auto optional_datasets = v8::V8::optional_datasets;
    static constexpr auto required = v8::V8::required;
};

ZRC_DATA_LAB_NAMES(9);

}  // namespace zrc::data_lab::v9

// v9 comes after v8 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_lab::v8::V8> : std::type_identity<zrc::data_lab::v9::V9> {};
