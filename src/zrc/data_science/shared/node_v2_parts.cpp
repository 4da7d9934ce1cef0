#include "zrc/data_science/shared/node_v2_parts.hpp"

#include "json/schema.hpp"

namespace zrc::data_science::shared {

ZRC_JSON_DEFINE(ColumnDataType, json::enumeration("ColumnDataType", "integer", "float", "string"));

ZRC_JSON_DEFINE(ColumnDataFormat, json::record("ColumnDataFormat", json::field("isNullable", &ColumnDataFormat::isNullable),
                                               json::field("dataType", &ColumnDataFormat::dataType)));

ZRC_JSON_DEFINE(RawLeafNode, json::record<RawLeafNode>("RawLeafNode"));

ZRC_JSON_DEFINE(ValidationNodeV2,
                json::record("ValidationNodeV2",
                             json::field("staticContentSpecificationId", &ValidationNodeV2::staticContentSpecificationId),
                             json::field("pythonSpecificationId", &ValidationNodeV2::pythonSpecificationId),
                             json::field("validation", &ValidationNodeV2::validation),
                             json::field("dropInvalidRows", &ValidationNodeV2::dropInvalidRows, json::skip_none)));

ZRC_JSON_DEFINE(TableLeafNodeColumnV2, json::record("TableLeafNodeColumnV2", json::field("name", &TableLeafNodeColumnV2::name),
                                                    json::field("dataFormat", &TableLeafNodeColumnV2::dataFormat),
                                                    json::field("validation", &TableLeafNodeColumnV2::validation)));

ZRC_JSON_DEFINE(TableLeafNodeV2, json::record("TableLeafNodeV2", json::field("columns", &TableLeafNodeV2::columns),
                                              json::field("validationNode", &TableLeafNodeV2::validationNode)));

ZRC_JSON_DEFINE(LeafNodeKindV2, json::one_key_union("LeafNodeKindV2", json::newtype("raw"), json::newtype("table")));

ZRC_JSON_DEFINE(LeafNodeV2, json::record("LeafNodeV2", json::field("isRequired", &LeafNodeV2::isRequired),
                                         json::field("kind", &LeafNodeV2::kind)));

ZRC_JSON_DEFINE(PostComputationNode,
                json::record("PostComputationNode", json::field("specificationId", &PostComputationNode::specificationId),
                             json::field("dependency", &PostComputationNode::dependency),
                             json::field("useMockBackend", &PostComputationNode::useMockBackend)));

ZRC_JSON_DEFINE(SqliteComputationNode,
                json::record("SqliteComputationNode",
                             json::field("staticContentSpecificationId", &SqliteComputationNode::staticContentSpecificationId),
                             json::field("sqliteSpecificationId", &SqliteComputationNode::sqliteSpecificationId),
                             json::field("statement", &SqliteComputationNode::statement),
                             json::field("dependencies", &SqliteComputationNode::dependencies),
                             json::field("enableLogsOnError", &SqliteComputationNode::enableLogsOnError),
                             json::field("enableLogsOnSuccess", &SqliteComputationNode::enableLogsOnSuccess)));

}  // namespace zrc::data_science::shared
