#include "zrc/data_science/shared/node_v2.hpp"

#include "json/schema.hpp"

namespace zrc::data_science::shared {

ZRC_JSON_DEFINE(ColumnDataType, json::enumeration("ColumnDataType", "integer", "float", "string"));

ZRC_JSON_DEFINE(ColumnDataFormat, json::record("ColumnDataFormat", json::field("isNullable", &ColumnDataFormat::isNullable),
                                               json::field("dataType", &ColumnDataFormat::dataType)));

ZRC_JSON_DEFINE(RawLeafNode, json::record<RawLeafNode>("RawLeafNode"));

}  // namespace zrc::data_science::shared
