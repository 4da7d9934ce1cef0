#pragma once
// Node model V2: one node of a data science room of versions v4 and v5, a leaf that receives a
// participant's data or a computation of one of seven kinds. Upgrading a v5 room to v6 converts
// these nodes into node model V6, whose first seven kinds they are.
//
// Reading checks the JSON shape only: ids and references between nodes are resolved when a room
// or commit is compiled, and a post node is refused only then.
#include <cstddef>
#include <string>
#include <variant>

#include "json/json.hpp"
#include "zrc/data_science/shared/matching_node.hpp"
#include "zrc/data_science/shared/node_v2_parts.hpp"
#include "zrc/data_science/shared/s3_sink_node.hpp"
#include "zrc/data_science/shared/scripting_node.hpp"
#include "zrc/data_science/shared/sql_node.hpp"
#include "zrc/data_science/shared/synthetic_data_node.hpp"

namespace zrc::data_science::shared {

// One record per kind, in the order of the JSON tags (the order unknown-tag errors list them in).
struct ComputationNodeKindV2
    : std::variant<SqlComputationNode, SqliteComputationNode, ScriptingComputationNode, SyntheticDataComputationNode,
                   S3SinkComputationNode, MatchingComputationNode, PostComputationNode> {
    using variant::variant;
};
ZRC_JSON_TYPE(ComputationNodeKindV2);

struct ComputationNodeV2 {
    ComputationNodeKindV2 kind;
    bool operator==(const ComputationNodeV2&) const = default;
};
ZRC_JSON_TYPE(ComputationNodeV2);

// {"leaf": LeafNodeV2} or {"computation": {"kind": {tag: record}}}.
struct NodeKindV2 : std::variant<LeafNodeV2, ComputationNodeV2> {
    using variant::variant;
};
ZRC_JSON_TYPE(NodeKindV2);

struct NodeV2 {
    std::string id;  // how other nodes, permissions and commits name the node
    std::string name;
    NodeKindV2 kind;
    bool operator==(const NodeV2&) const = default;
};
ZRC_JSON_TYPE(NodeV2);

}  // namespace zrc::data_science::shared
