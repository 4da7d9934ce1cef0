#pragma once
// Data lab v8: validation builder v9, whose environment all datasets of a room share.
#include "zrc/data_lab/v7/version.hpp"

namespace zrc::data_lab::v8 {

using shared::When;

struct V8 : v7_shape::Shape<V8> {
    ZRC_DATA_LAB_RECORDS(8, v7);
    static constexpr v7_shape::Graph graph = [] {
        v7_shape::Graph g = v7::V7::graph;
        g.validate = validation::validate_with<validation::v9::add_nodes_for_validation>;
        g.validation_env_report_id = v7_shape::shared_validation_env_report_id;
        return g;
    }();
    static constexpr auto features =
        media::prepend(v7::V7::features, {{"FIXED_VALIDATION_DROP_DUPLICATES_BUG", When::always}});
    static constexpr auto optional_datasets = v7::V7::optional_datasets;
    static constexpr auto required = v7::V7::required;
};

ZRC_DATA_LAB_NAMES(8);

}  // namespace zrc::data_lab::v8

// v8 comes after v7 (versions.hpp).
template <>
struct zrc::versioned::Next<zrc::data_lab::v7::V7> : std::type_identity<zrc::data_lab::v8::V8> {};
