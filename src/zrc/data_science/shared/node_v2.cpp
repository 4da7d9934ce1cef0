#include "zrc/data_science/shared/node_v2.hpp"

#include "json/schema.hpp"

namespace zrc::data_science::shared {

ZRC_JSON_DEFINE(ComputationNodeKindV2,
                json::one_key_union("ComputationNodeKindV2", json::newtype("sql"), json::newtype("sqlite"),
                                    json::newtype("scripting"), json::newtype("syntheticData"), json::newtype("s3Sink"),
                                    json::newtype("match"), json::newtype("post")));

ZRC_JSON_DEFINE(ComputationNodeV2, json::record("ComputationNodeV2", json::field("kind", &ComputationNodeV2::kind)));

ZRC_JSON_DEFINE(NodeKindV2, json::one_key_union("NodeKindV2", json::newtype("leaf"), json::newtype("computation")));

ZRC_JSON_DEFINE(NodeV2, json::record("NodeV2", json::field("id", &NodeV2::id), json::field("name", &NodeV2::name),
                                     json::field("kind", &NodeV2::kind)));

}  // namespace zrc::data_science::shared
