#pragma once
// Audience Builder v5: v4's rooms validated by the version 10 builder.
#include "zrc/ab_media/v4/version.hpp"

namespace zrc::ab_media::v5 {

inline constexpr v4::Graph GRAPH = [] {
    v4::Graph g = v4::GRAPH;
    g.validate = validation::v10::add_nodes_for_validation;
    return g;
}();

}  // namespace zrc::ab_media::v5
