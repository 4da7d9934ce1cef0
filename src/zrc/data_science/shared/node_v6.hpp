#pragma once
// Node model V6: one node of a data science room of versions v6 to v8, a leaf that receives a
// participant's data or a computation of one of eleven kinds, the seven of node model V2 first.
// Upgrading a v8 room to v9 converts these nodes into node model V9.
//
// Reading checks the JSON shape only: ids and references between nodes are resolved when a room
// or commit is compiled, and a post node is refused only then.
#include <cstddef>
#include <string>
#include <variant>

#include "json/json.hpp"
#include "zrc/data_science/shared/matching_node.hpp"
#include "zrc/data_science/shared/node_v2.hpp"
#include "zrc/data_science/shared/node_v2_parts.hpp"
#include "zrc/data_science/shared/node_v6_parts.hpp"
#include "zrc/data_science/shared/s3_sink_node.hpp"
#include "zrc/data_science/shared/scripting_node.hpp"
#include "zrc/data_science/shared/sql_node.hpp"
#include "zrc/data_science/shared/synthetic_data_node.hpp"

namespace zrc::data_science::shared {

// ---- connectors --------------------------------------------------------------------------------

// The S3 object an import reads: {"aws": AwsConfig}, the only store so far.
struct ImportConnectorKind : std::variant<AwsConfig> {
    using variant::variant;
};
ZRC_JSON_TYPE(ImportConnectorKind);

// The S3 location an export writes to: {"aws": AwsConfig}, the only store so far.
struct ExportConnectorKind : std::variant<AwsConfig> {
    using variant::variant;
};
ZRC_JSON_TYPE(ExportConnectorKind);

// Brings an object of an outside store into the room; the credentials are the result of node
// `credentialsDependency`, and the worker runs in enclave specification `specificationId`.
struct ImportConnectorNode {
    ImportConnectorKind kind;
    std::string credentialsDependency;
    std::string specificationId;
    bool operator==(const ImportConnectorNode&) const = default;
};
ZRC_JSON_TYPE(ImportConnectorNode);

// Sends the result of node `dependency.name` to an outside store.
struct ExportConnectorNode {
    ExportConnectorKind kind;
    std::string credentialsDependency;
    std::string specificationId;
    ExportNodeDependency dependency;
    bool operator==(const ExportConnectorNode&) const = default;
};
ZRC_JSON_TYPE(ExportConnectorNode);

// ---- the node ----------------------------------------------------------------------------------

// One record per kind, in the order of the JSON tags (the order unknown-tag errors list them in).
struct ComputationNodeKindV6
    : std::variant<SqlComputationNode, SqliteComputationNode, ScriptingComputationNode, SyntheticDataComputationNode,
                   S3SinkComputationNode, MatchingComputationNode, PostComputationNode, PreviewComputationNode,
                   ImportConnectorNode, ExportConnectorNode, DatasetSinkComputationNode> {
    using variant::variant;
    enum Member : std::size_t {
        Sql,
        Sqlite,
        Scripting,
        SyntheticData,
        S3Sink,
        Match,
        Post,
        Preview,
        ImportConnector,
        ExportConnector,
        DatasetSink,
    };
};
ZRC_JSON_TYPE(ComputationNodeKindV6);

struct ComputationNodeV6 {
    ComputationNodeKindV6 kind;
    bool operator==(const ComputationNodeV6&) const = default;
};
ZRC_JSON_TYPE(ComputationNodeV6);

// {"leaf": LeafNodeV2} or {"computation": {"kind": {tag: record}}}.
struct NodeKindV6 : std::variant<LeafNodeV2, ComputationNodeV6> {
    using variant::variant;
    enum Member : std::size_t { Leaf, Computation };
};
ZRC_JSON_TYPE(NodeKindV6);

struct NodeV6 {
    std::string id;    // how other nodes, permissions and commits name the node
    std::string name;
    NodeKindV6 kind;
    bool operator==(const NodeV6&) const = default;

    // The node of a v4 or v5 room as it is kept from v6 on: the same id, name and records, each
    // computation under the tag it had.
    static NodeV6 from_node_v2(NodeV2 node);
};
ZRC_JSON_TYPE(NodeV6);

}  // namespace zrc::data_science::shared
