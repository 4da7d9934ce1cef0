#pragma once
// The JSON record of a scripting node, for the files that define the record of a node model.
#include <string_view>

#include "json/schema.hpp"
#include "zrc/data_science/shared/scripting_node.hpp"

namespace zrc::data_science::shared {

// The record of NODE (a ScriptingComputationNodeOf), reported under NAME.
template <class Node>
constexpr auto scripting_record(std::string_view name) {
    return json::record<Node>(
        name, json::field("staticContentSpecificationId", &Node::staticContentSpecificationId),
        json::field("scriptingSpecificationId", &Node::scriptingSpecificationId),
        json::field("scriptingLanguage", &Node::scriptingLanguage), json::field("output", &Node::output),
        json::field("mainScript", &Node::mainScript), json::field("additionalScripts", &Node::additionalScripts),
        json::field("dependencies", &Node::dependencies), json::field("enableLogsOnError", &Node::enableLogsOnError),
        json::field("enableLogsOnSuccess", &Node::enableLogsOnSuccess),
        json::field("minimumContainerMemorySize", &Node::minimumContainerMemorySize, json::skip_none),
        json::field("extraChunkCacheSizeToAvailableMemoryRatio", &Node::extraChunkCacheSizeToAvailableMemoryRatio,
                    json::skip_none));
}

}  // namespace zrc::data_science::shared
