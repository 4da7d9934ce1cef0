#pragma once
// Node parts introduced with node model V2 and embedded unchanged by the later node models: the
// column data format (of table leaves and synthetic data nodes), the raw leaf, table leaves with
// their columns and validation node, the leaf itself, the post computation node that compilers now
// refuse, and the SQLite computation node.
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/json.hpp"
#include "zrc/data_science/shared/sql_node.hpp"
#include "zrc/validation_config/validation_config.hpp"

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

// How uploaded tables are validated, and by which enclaves. An absent `dropInvalidRows` is left
// out of the written form.
struct ValidationNodeV2 {
    std::string staticContentSpecificationId;
    std::string pythonSpecificationId;
    validation_config::v0::TableValidationV0 validation;
    std::optional<bool> dropInvalidRows;
    bool operator==(const ValidationNodeV2&) const = default;
};
ZRC_JSON_TYPE(ValidationNodeV2);

struct TableLeafNodeColumnV2 {
    std::string name;
    ColumnDataFormat dataFormat;
    validation_config::v0::ColumnValidationV0 validation;
    bool operator==(const TableLeafNodeColumnV2&) const = default;
};
ZRC_JSON_TYPE(TableLeafNodeColumnV2);

struct TableLeafNodeV2 {
    std::vector<TableLeafNodeColumnV2> columns;
    ValidationNodeV2 validationNode;
    bool operator==(const TableLeafNodeV2&) const = default;
};
ZRC_JSON_TYPE(TableLeafNodeV2);

// {"raw": {}} or {"table": {...}}.
struct LeafNodeKindV2 : std::variant<RawLeafNode, TableLeafNodeV2> {
    using variant::variant;
};
ZRC_JSON_TYPE(LeafNodeKindV2);

// A node that receives data from a data owner.
struct LeafNodeV2 {
    bool isRequired = false;
    LeafNodeKindV2 kind;
    bool operator==(const LeafNodeV2&) const = default;
};
ZRC_JSON_TYPE(LeafNodeV2);

// Still read and written so that documents holding one keep their form; every node compiler
// refuses it.
struct PostComputationNode {
    std::string specificationId;
    std::string dependency;
    bool useMockBackend = false;
    bool operator==(const PostComputationNode&) const = default;
};
ZRC_JSON_TYPE(PostComputationNode);

// The node compilers' refusal of a post computation node.
inline constexpr std::string_view post_computation_not_supported = "Post computation nodes no longer supported";

// A node run as SQLite in a container worker, its statement served as static content.
struct SqliteComputationNode {
    std::string staticContentSpecificationId;
    std::string sqliteSpecificationId;
    std::string statement;
    std::vector<TableMapping> dependencies;
    bool enableLogsOnError = false;
    bool enableLogsOnSuccess = false;
    bool operator==(const SqliteComputationNode&) const = default;
};

ZRC_JSON_TYPE(SqliteComputationNode);

}  // namespace zrc::data_science::shared
