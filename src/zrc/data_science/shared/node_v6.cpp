#include "zrc/data_science/shared/node_v6.hpp"

#include <type_traits>
#include <utility>

#include "json/schema.hpp"

namespace zrc::data_science::shared {

// ---- connectors --------------------------------------------------------------------------------

ZRC_JSON_DEFINE(ImportConnectorKind, json::one_key_union("ImportConnectorKind", json::newtype("aws")));

ZRC_JSON_DEFINE(ExportConnectorKind, json::one_key_union("ExportConnectorKind", json::newtype("aws")));

ZRC_JSON_DEFINE(ImportConnectorNode,
                json::record("ImportConnectorNode", json::field("kind", &ImportConnectorNode::kind),
                             json::field("credentialsDependency", &ImportConnectorNode::credentialsDependency),
                             json::field("specificationId", &ImportConnectorNode::specificationId)));

ZRC_JSON_DEFINE(ExportConnectorNode,
                json::record("ExportConnectorNode", json::field("kind", &ExportConnectorNode::kind),
                             json::field("credentialsDependency", &ExportConnectorNode::credentialsDependency),
                             json::field("specificationId", &ExportConnectorNode::specificationId),
                             json::field("dependency", &ExportConnectorNode::dependency)));

// ---- the node ----------------------------------------------------------------------------------

ZRC_JSON_DEFINE(ComputationNodeKindV6,
                json::one_key_union("ComputationNodeKindV6", json::newtype("sql"), json::newtype("sqlite"),
                                    json::newtype("scripting"), json::newtype("syntheticData"), json::newtype("s3Sink"),
                                    json::newtype("match"), json::newtype("post"), json::newtype("preview"),
                                    json::newtype("importConnector"), json::newtype("exportConnector"),
                                    json::newtype("datasetSink")));

ZRC_JSON_DEFINE(ComputationNodeV6, json::record("ComputationNodeV6", json::field("kind", &ComputationNodeV6::kind)));

ZRC_JSON_DEFINE(NodeKindV6, json::one_key_union("NodeKindV6", json::newtype("leaf"), json::newtype("computation")));

ZRC_JSON_DEFINE(NodeV6, json::record("NodeV6", json::field("id", &NodeV6::id), json::field("name", &NodeV6::name),
                                     json::field("kind", &NodeV6::kind)));

// ---- conversion from node model V2 -------------------------------------------------------------

NodeV6 NodeV6::from_node_v2(NodeV2 node) {
    NodeKindV6 kind;
    if (auto* leaf = std::get_if<LeafNodeV2>(&node.kind)) {
        kind = std::move(*leaf);
    } else {
        auto& computation = std::get<ComputationNodeV2>(node.kind).kind;
        kind = ComputationNodeV6{std::visit(
            [](auto& record) { return ComputationNodeKindV6(std::in_place_type<std::decay_t<decltype(record)>>, std::move(record)); },
            static_cast<ComputationNodeKindV2::variant&>(computation))};
    }
    return {std::move(node.id), std::move(node.name), std::move(kind)};
}

}  // namespace zrc::data_science::shared
