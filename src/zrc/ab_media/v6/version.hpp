#pragma once
// Audience Builder v6: v5's rooms validated by the version 11 builder.
#include "zrc/ab_media/v5/version.hpp"

namespace zrc::ab_media::v6 {

inline constexpr v4::Graph GRAPH = [] {
    v4::Graph g = v5::GRAPH;
    g.validate = validation::v11::add_nodes_for_validation;
    return g;
}();

}  // namespace zrc::ab_media::v6
