#pragma once
// The matching computation node and the configuration its matching worker reads.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "json/json.hpp"

namespace zrc::data_science::shared {

// A matching node as room and commit documents hold it. `config` is a JSON text of its own, kept
// verbatim; it is only read when the node is compiled (MatchingComputeNodeConfig::try_from).
struct MatchingComputationNode {
    std::string staticContentSpecificationId;
    std::string specificationId;
    std::string output;  // carried through unchanged; compilation does not use it
    std::vector<std::string> dependencies;
    std::string config;
    bool enableLogsOnError = false;
    bool enableLogsOnSuccess = false;
    bool operator==(const MatchingComputationNode&) const = default;
};

ZRC_JSON_TYPE(MatchingComputationNode);

// A query expression, a tree whose inner nodes own their operands. Its members, in order: "or",
// "==" and "and" over a list of operands (any number), and "var", a column name. Build one with
// std::in_place_index<Expr::Eq> and so on.
struct Expr : std::variant<std::vector<Expr>, std::vector<Expr>, std::vector<Expr>, std::string> {
    using variant::variant;
    enum Member : std::size_t { Or = 0, Eq = 1, And = 2, Var = 3 };
};

ZRC_JSON_TYPE(Expr);

// What the matching worker reads from its configuration file.
struct MatchingComputeNodeConfig {
    Expr query;
    std::int16_t round = 0;
    std::int8_t epsilon = 0;
    std::int8_t sensitivity = 0;
    std::vector<std::string> dependency_paths;  // the names of the dependency nodes

    // The configuration of NODE: the query of its `config` text with the worker's fixed
    // parameters and no dependency paths. Throws error::CompileError "Failed to deserialise Match
    // node config" when the text does not hold a query.
    static MatchingComputeNodeConfig try_from(const MatchingComputationNode& node);
    // The same conversion under the name some node compilers use for it.
    static MatchingComputeNodeConfig from_matching_node(const MatchingComputationNode& node) { return try_from(node); }

    // Replaces the dependency paths with PATHS, in their order.
    void set_dependency_paths(std::vector<std::string> paths);

    bool operator==(const MatchingComputeNodeConfig&) const = default;
};

// Compact JSON: {"query":…,"round":…,"epsilon":…,"sensitivity":…,"dependency_paths":[…]}.
// The configuration is only ever written.
void json_write(zrc::json::Writer& writer, const MatchingComputeNodeConfig& config);

}  // namespace zrc::data_science::shared
