#pragma once
// The configuration of a room before v9: the whole definition of a room at its creation. A static
// room is one configuration; an interactive room starts from one. Versions differ in their nodes'
// model and in how many switches they carry; each version's record is Configuration<Version>.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "zrc/data_science/shared/enclave_specification.hpp"
#include "zrc/data_science/shared/participant.hpp"

namespace zrc::data_science::v4_shape::data_room {

// The members of a version's configuration, named by the version that added the last of them.
enum class ConfigurationMembers {
    v4,  // "id" to "enableSafePythonWorkerStacktrace": fourteen
    v5,  // and "enableAllowEmptyFilesInValidation"
    v6,  // and "enableAirlock"
    v8,  // and "enableForceSparkValidation", which may be left out (then false)
};

// Every member any version has, in their written order; a version reads and writes those its
// ConfigurationMembers name, and the others keep their defaults. Switches marked "carried" are
// read, kept and written back, but change nothing in what the room compiles to.
template <class Node>
struct ConfigurationFields {
    std::string id;
    std::string title;
    std::string description;
    std::vector<data_science::shared::Participant> participants;
    std::vector<Node> nodes;
    bool enableDevelopment = false;  // every participant may run development computations
    std::string enclaveRootCertificatePem;
    std::vector<data_science::shared::EnclaveSpecification> enclaveSpecifications;
    std::optional<std::string> davSecretIdBase64;  // base64 of the room's secret identifier
    bool enableServersideWasmValidation = false;    // carried
    bool enableTestDatasets = false;                // carried
    bool enablePostWorker = false;                  // carried
    bool enableSqliteWorker = false;                // carried
    bool enableSafePythonWorkerStacktrace = false;  // carried
    bool enableAllowEmptyFilesInValidation = false;  // carried
    bool enableAirlock = false;                      // carried
    bool enableForceSparkValidation = false;         // reaches the table leaves of the configuration
    bool operator==(const ConfigurationFields&) const = default;
};

// The reader (errors naming the record NAME) and writer of the members MEMBERS of a configuration
// whose nodes are Node (defined for the node models V2 and V6).
template <ConfigurationMembers Members, class Node>
void read_configuration(json::Source& source, ConfigurationFields<Node>& configuration, std::string_view name);
template <ConfigurationMembers Members, class Node>
void write_configuration(json::Writer& writer, const ConfigurationFields<Node>& configuration);

// The configuration of VERSION: its members, under its name.
template <class Version>
struct Configuration : ConfigurationFields<typename Version::Node> {
    bool operator==(const Configuration&) const = default;

    friend void json_read(json::Source& source, Configuration& configuration) {
        read_configuration<Version::members>(source, configuration, Version::names.configuration);
    }
    friend void json_write(json::Writer& writer, const Configuration& configuration) {
        write_configuration<Version::members>(writer, configuration);
    }
};

}  // namespace zrc::data_science::v4_shape::data_room
