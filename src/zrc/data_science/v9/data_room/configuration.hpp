#pragma once
// The configuration of a v9 room, and of every version that keeps its shape: the whole definition
// of a room at its creation. A static room is one configuration; an interactive room starts from
// one. The records here carry no version name; room.hpp gives each version its types.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "messages/data_room/data_room.hpp"
#include "zrc/data_science/shared/enclave_specification.hpp"
#include "zrc/data_science/shared/participant.hpp"
#include "zrc/data_science/v9/commit/commit_compile_context.hpp"
#include "zrc/data_science/v9/commit/commit_record.hpp"
#include "zrc/data_science/v9/commit/version.hpp"
#include "zrc/data_science/v9/shared/node.hpp"

namespace zrc::data_science::v9::data_room {

// The members in their written order. Switches marked "carried" are read, kept and written back,
// but change nothing in what the room compiles to.
struct ConfigurationFields {
    std::string id;
    std::string title;
    std::string description;
    std::vector<data_science::shared::Participant> participants;
    std::vector<v9::shared::NodeV9> nodes;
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

void read_configuration_fields(json::Source& source, ConfigurationFields& configuration, std::string_view record_name);
void write_configuration_fields(json::Writer& writer, const ConfigurationFields& configuration);

// The members of an interactive room: its configuration at creation, its commits (oldest first)
// and its automerge switch (carried).
struct InteractiveFields {
    ConfigurationFields initialConfiguration;
    std::vector<commit::CommitFields> commits;
    bool enableAutomergeFeature = false;
    bool operator==(const InteractiveFields&) const = default;
};

void read_interactive_fields(json::Source& source, InteractiveFields& room, const RecordNames& names);
void write_interactive_fields(json::Writer& writer, const InteractiveFields& room);

// A room: {"static": configuration} or {"interactive": {...}}. READ_MEMBER reads the content of
// member 0 (static) or 1 (interactive).
void read_room(json::Source& source, std::string_view record_name,
               json::FunctionRef<void(std::size_t member, json::Source& content)> read_member);

struct CompiledConfiguration {
    kelvo_data_room_api::proto::data_room::DataRoom data_room;
    shared::CommitCompileState state;  // the start state for the room's commits
};

// The data room of CONFIGURATION: its attestation specifications, its nodes' elements, the
// authentication method, then one permission element per participant. INTERACTIVE chooses the
// governance policy and the merge permissions. Throws error::CompileError.
CompiledConfiguration compile_configuration(const ConfigurationFields& configuration, bool interactive);

// The data room and commits of a room. A static room has no COMMITS; an interactive room's are
// compiled in order, each against the state the earlier ones left. Throws error::CompileError.
struct CompiledRoom {
    kelvo_data_room_api::proto::data_room::DataRoom data_room;
    std::vector<kelvo_data_room_api::proto::data_room::ConfigurationCommit> commits;
    shared::CommitCompileState state;  // after the last commit
};
CompiledRoom compile_room(const ConfigurationFields& configuration, bool interactive,
                          std::span<const commit::CommitFields> commits);
// The same, taking over CONFIGURATION's nodes for the state instead of copying them.
CompiledRoom compile_room(ConfigurationFields&& configuration, bool interactive,
                          std::span<const commit::CommitFields> commits);

// Compiles the room again and requires the data room and commits to equal the expected ones.
// Throws error::VerificationError.
void verify_room(const kelvo_data_room_api::proto::data_room::DataRoom& expected_data_room,
                 const std::vector<kelvo_data_room_api::proto::data_room::ConfigurationCommit>& expected_commits,
                 const ConfigurationFields& configuration, bool interactive, std::span<const commit::CommitFields> commits);

}  // namespace zrc::data_science::v9::data_room
