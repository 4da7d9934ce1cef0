#include "zrc/data_science/shared/scripting_node.hpp"

#include "json/schema.hpp"

namespace zrc::data_science::shared {

ZRC_JSON_DEFINE(ScriptingLanguage, json::enumeration("ScriptingLanguage", "python", "r"));

ZRC_JSON_DEFINE(Script, json::record("Script", json::field("name", &Script::name), json::field("content", &Script::content)));

using N = ScriptingComputationNode;
ZRC_JSON_DEFINE(N, json::record("ScriptingComputationNode",
                                json::field("staticContentSpecificationId", &N::staticContentSpecificationId),
                                json::field("scriptingSpecificationId", &N::scriptingSpecificationId),
                                json::field("scriptingLanguage", &N::scriptingLanguage),
                                json::field("output", &N::output),
                                json::field("mainScript", &N::mainScript),
                                json::field("additionalScripts", &N::additionalScripts),
                                json::field("dependencies", &N::dependencies),
                                json::field("enableLogsOnError", &N::enableLogsOnError),
                                json::field("enableLogsOnSuccess", &N::enableLogsOnSuccess),
                                json::field("minimumContainerMemorySize", &N::minimumContainerMemorySize, json::skip_none),
                                json::field("extraChunkCacheSizeToAvailableMemoryRatio",
                                            &N::extraChunkCacheSizeToAvailableMemoryRatio, json::skip_none)));

}  // namespace zrc::data_science::shared
