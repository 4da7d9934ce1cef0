#pragma once
// Node parts introduced with node model V2 that every data science version shares: the column data
// format (of table leaves and synthetic data nodes) and the raw leaf. The rest of the V2 leaf and
// the post node live in v4_shape/shared/node_v2_parts.hpp.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/json.hpp"

namespace zrc::data_science::shared {

// "integer", "float", "string" (`float_` because `float` is taken).
enum class ColumnDataType { integer, float_, string };
ZRC_JSON_TYPE(ColumnDataType);

struct ColumnDataFormat {
    bool isNullable = false;
    ColumnDataType dataType = ColumnDataType::integer;
    bool operator==(const ColumnDataFormat&) const = default;
};
ZRC_JSON_TYPE(ColumnDataFormat);

// An unstructured file.
struct RawLeafNode {
    bool operator==(const RawLeafNode&) const = default;
};
ZRC_JSON_TYPE(RawLeafNode);

}  // namespace zrc::data_science::shared
