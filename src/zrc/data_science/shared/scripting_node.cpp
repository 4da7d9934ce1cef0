#include "zrc/data_science/shared/scripting_node.hpp"

#include "json/schema.hpp"
#include "zrc/data_science/shared/scripting_node_schema.hpp"

namespace zrc::data_science::shared {

ZRC_JSON_DEFINE(ScriptingLanguage, json::enumeration("ScriptingLanguage", "python", "r"));

ZRC_JSON_DEFINE(Script, json::record("Script", json::field("name", &Script::name), json::field("content", &Script::content)));

ZRC_JSON_DEFINE(ScriptingComputationNode, scripting_record<ScriptingComputationNode>("ScriptingComputationNode"));

}  // namespace zrc::data_science::shared
