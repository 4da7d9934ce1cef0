#pragma once
// The configuration of a v9 room, and of every version that keeps its shape: the whole definition
// of a room at its creation. A static room is one configuration; an interactive room starts from
// one. The record here carries no version name: each version's is Configuration<Version>
// (shape.hpp).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "messages/data_room/data_room.hpp"
#include "wire/message.hpp"
#include "zrc/data_science/shared/enclave_specification.hpp"
#include "zrc/data_science/shared/participant.hpp"
#include "zrc/data_science/v9_shape/shared/commit_compile_context.hpp"
#include "zrc/data_science/v9_shape/shared/node.hpp"
#include "zrc/data_science/v9_shape/shared/node_compiler.hpp"

namespace zrc::data_science::v9_shape::data_room {

// The members in their written order. Switches marked "carried" are read, kept and written back,
// but change nothing in what the room compiles to.
struct ConfigurationFields {
    std::string id;
    std::string title;
    std::string description;
    std::vector<data_science::shared::Participant> participants;
    std::vector<v9_shape::shared::NodeV9> nodes;
    bool enableDevelopment = false;  // every participant may run development computations
    std::string enclaveRootCertificatePem;
    std::vector<data_science::shared::EnclaveSpecification> enclaveSpecifications;
    std::optional<std::string> davSecretIdBase64;  // base64 of the room's secret identifier
    bool enableServersideWasmValidation = false;   // carried
    bool enableTestDatasets = false;               // carried
    bool enablePostWorker = false;                 // carried
    bool enableSqliteWorker = false;               // carried
    bool enableSafePythonWorkerStacktrace = false;  // carried
    bool enableAllowEmptyFilesInValidation = false;  // carried
    bool enableAirlock = false;                    // carried
    bool enableForceSparkValidation = false;       // absent reads as false; reaches table validation
    bool operator==(const ConfigurationFields&) const = default;
};

ZRC_JSON_FIELDS_TYPE(ConfigurationFields);

struct CompiledConfiguration {
    wire::Bytes data_room;  // the DataRoom, length-delimited
    shared::CommitCompileState state;  // the start state for the room's commits
};

// The data room of CONFIGURATION: its attestation specifications, its nodes' elements (compiled as
// NODE_COMPILER says), the authentication method, then one permission element per participant.
// INTERACTIVE chooses the governance policy and the merge permissions. Throws error::CompileError.
CompiledConfiguration compile_configuration(const ConfigurationFields& configuration, bool interactive,
                                            const shared::NodeCompilerVersion& node_compiler);
// The same, taking over CONFIGURATION's nodes for the state instead of copying them; the state's
// node table has room for as many COMMITS as will follow, each adding a node.
CompiledConfiguration compile_configuration(ConfigurationFields&& configuration, bool interactive,
                                            const shared::NodeCompilerVersion& node_compiler, std::size_t commits = 0);

// "Expected: (<expected data room>, [<commits>]) but got: (<data room>, [<commits>])".
std::string mismatch_text(const kelvo_data_room_api::proto::data_room::DataRoom& expected_data_room,
                          const std::vector<kelvo_data_room_api::proto::data_room::ConfigurationCommit>& expected_commits,
                          const kelvo_data_room_api::proto::data_room::DataRoom& data_room,
                          const std::vector<kelvo_data_room_api::proto::data_room::ConfigurationCommit>& commits);

}  // namespace zrc::data_science::v9_shape::data_room
