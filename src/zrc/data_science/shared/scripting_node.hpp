#pragma once
// The scripting computation node of node models V2 and V6: a Python or R script run by a container
// worker, its files served as static content. Node model V9 shares the script file record and the
// node's shape, naming the language its own way.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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

// A script run by a container worker. Node models differ only in how they name the language
// (LANGUAGE). The two container settings are left out of the written form when absent.
template <class Language>
struct ScriptingComputationNodeOf {
    std::string staticContentSpecificationId;
    std::string scriptingSpecificationId;
    Language scriptingLanguage{};
    std::string output;  // kept as read; compilers do not use it
    Script mainScript;
    std::vector<Script> additionalScripts;
    std::vector<std::string> dependencies;
    bool enableLogsOnError = false;
    bool enableLogsOnSuccess = false;
    std::optional<std::uint64_t> minimumContainerMemorySize;
    std::optional<float> extraChunkCacheSizeToAvailableMemoryRatio;
    bool operator==(const ScriptingComputationNodeOf&) const = default;

    // The same node with its language named as another model names it.
    template <class Other>
    ScriptingComputationNodeOf<Other> with_language(Other language) && {
        return {std::move(staticContentSpecificationId), std::move(scriptingSpecificationId), std::move(language),
                std::move(output), std::move(mainScript), std::move(additionalScripts), std::move(dependencies),
                enableLogsOnError, enableLogsOnSuccess, minimumContainerMemorySize,
                extraChunkCacheSizeToAvailableMemoryRatio};
    }
};

using ScriptingComputationNode = ScriptingComputationNodeOf<ScriptingLanguage>;
ZRC_JSON_TYPE(ScriptingComputationNode);

}  // namespace zrc::data_science::shared
