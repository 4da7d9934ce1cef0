#include "zrc/data_science/shared/matching_node.hpp"

#include <utility>

#include "json/schema.hpp"
#include "zrc/error/error.hpp"

namespace zrc::data_science::shared {

ZRC_JSON_DEFINE(MatchingComputationNode,
                json::record("MatchingComputationNode",
                             json::field("staticContentSpecificationId", &MatchingComputationNode::staticContentSpecificationId),
                             json::field("specificationId", &MatchingComputationNode::specificationId),
                             json::field("output", &MatchingComputationNode::output),
                             json::field("dependencies", &MatchingComputationNode::dependencies),
                             json::field("config", &MatchingComputationNode::config),
                             json::field("enableLogsOnError", &MatchingComputationNode::enableLogsOnError),
                             json::field("enableLogsOnSuccess", &MatchingComputationNode::enableLogsOnSuccess)));

ZRC_JSON_DEFINE(Expr, json::one_key_union("Expr", json::newtype("or"), json::newtype("=="), json::newtype("and"),
                                          json::newtype("var")));

namespace {

// The part of a configuration text that is read: the query alone. The worker's parameters are
// fixed by the compiler, whatever the text says.
struct QueryOnly {
    Expr query;
};

constexpr auto query_schema = json::record("MatchingComputeNodeConfig", json::field("query", &QueryOnly::query));

constexpr auto config_schema =
    json::record("MatchingComputeNodeConfig", json::field("query", &MatchingComputeNodeConfig::query),
                 json::field("round", &MatchingComputeNodeConfig::round),
                 json::field("epsilon", &MatchingComputeNodeConfig::epsilon),
                 json::field("sensitivity", &MatchingComputeNodeConfig::sensitivity),
                 json::field("dependency_paths", &MatchingComputeNodeConfig::dependency_paths));

}  // namespace

MatchingComputeNodeConfig MatchingComputeNodeConfig::try_from(const MatchingComputationNode& node) {
    QueryOnly read;
    try {
        json::read_document(node.config, [&read](json::Source& s) { json::read_schema(s, read, query_schema); });
    } catch (const json::Error&) {
        throw error::CompileError("Failed to deserialise Match node config");
    }
    return {.query = std::move(read.query), .round = 100, .epsilon = 1, .sensitivity = 10, .dependency_paths = {}};
}

void MatchingComputeNodeConfig::set_dependency_paths(std::vector<std::string> paths) { dependency_paths = std::move(paths); }

void json_write(json::Writer& writer, const MatchingComputeNodeConfig& config) {
    json::write_schema(writer, config, config_schema);
}

}  // namespace zrc::data_science::shared
