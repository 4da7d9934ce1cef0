#pragma once
// The scripting computation node of node models V2 and V6: a Python or R script run by a container
// worker, its files served as static content. The script file record serves node model V9 too.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"

namespace zrc::data_science::shared {

enum class ScriptingLanguage { python, r };
ZRC_JSON_TYPE(ScriptingLanguage);

struct Script {
    std::string name;
    std::string content;
    bool operator==(const Script&) const = default;
};
ZRC_JSON_TYPE(Script);

// The two container settings are left out of the written form when absent.
struct ScriptingComputationNode {
    std::string staticContentSpecificationId;
    std::string scriptingSpecificationId;
    ScriptingLanguage scriptingLanguage = ScriptingLanguage::python;
    std::string output;  // kept as read; compilers do not use it
    Script mainScript;
    std::vector<Script> additionalScripts;
    std::vector<std::string> dependencies;
    bool enableLogsOnError = false;
    bool enableLogsOnSuccess = false;
    std::optional<std::uint64_t> minimumContainerMemorySize;
    std::optional<float> extraChunkCacheSizeToAvailableMemoryRatio;
    bool operator==(const ScriptingComputationNode&) const = default;
};
ZRC_JSON_TYPE(ScriptingComputationNode);

}  // namespace zrc::data_science::shared
