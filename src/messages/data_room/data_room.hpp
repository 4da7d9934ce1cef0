#pragma once
// The data room messages: compute nodes, permissions, authentication methods, the data room with
// its configuration, and configuration commits with their modifications.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "messages/attestation/attestation.hpp"
#include "wire/message.hpp"

namespace kelvo_data_room_api::proto::data_room {

using zrc::wire::Bytes;

// ---- Compute nodes

struct ComputeNodeLeaf {
    bool is_required = false;
    ZRC_WIRE_MESSAGE(ComputeNodeLeaf);
};

struct ComputeNodeParameter {
    bool is_required = false;
    ZRC_WIRE_MESSAGE(ComputeNodeParameter);
};

// Numbers without a name are kept as they are.
enum class ComputeNodeOutputFormat : std::int32_t { Raw = 0, Zip = 1 };

struct ComputeNodeProtocol {
    std::uint32_t version = 0;
    ZRC_WIRE_MESSAGE(ComputeNodeProtocol);
};

struct ComputeNodeBranch {
    Bytes config;  // a length-delimited worker configuration
    std::vector<std::string> dependencies;
    ComputeNodeOutputFormat output_format = ComputeNodeOutputFormat::Raw;
    std::optional<ComputeNodeProtocol> protocol;
    std::string attestation_specification_id;
    ZRC_WIRE_MESSAGE(ComputeNodeBranch);
};

struct ComputeNodeAirlock {
    std::uint64_t quota_bytes = 0;
    std::string airlocked_dependency;
    ZRC_WIRE_MESSAGE(ComputeNodeAirlock);
};

struct WindowRateLimitingConfig {
    std::uint32_t time_window_seconds = 0;
    std::uint32_t num_max_executions = 0;
    ZRC_WIRE_MESSAGE(WindowRateLimitingConfig);
};

namespace rate_limiting_config {
using Method = std::variant<std::monostate, WindowRateLimitingConfig>;  // case Window
}  // namespace rate_limiting_config

struct RateLimitingConfig {
    rate_limiting_config::Method method;
    ZRC_WIRE_MESSAGE(RateLimitingConfig);
};

namespace compute_node {
// Cases Leaf (2), Branch (3), Parameter (4), Airlock (6).
using Node = std::variant<std::monostate, ComputeNodeLeaf, ComputeNodeBranch, ComputeNodeParameter, ComputeNodeAirlock>;
}  // namespace compute_node

// The node kind goes out before the rate limit: an airlock's field 6 precedes field 5.
struct ComputeNode {
    std::string node_name;
    compute_node::Node node;
    std::optional<RateLimitingConfig> rate_limiting;
    ZRC_WIRE_MESSAGE(ComputeNode);
};

// ---- Permissions and authentication methods

struct ExecuteComputePermission {
    std::string compute_node_id;
    ZRC_WIRE_MESSAGE(ExecuteComputePermission);
};
struct LeafCrudPermission {
    std::string leaf_node_id;
    ZRC_WIRE_MESSAGE(LeafCrudPermission);
};
struct RetrieveDataRoomPermission {
    ZRC_WIRE_MESSAGE(RetrieveDataRoomPermission);
};
struct RetrieveAuditLogPermission {
    ZRC_WIRE_MESSAGE(RetrieveAuditLogPermission);
};
struct RetrieveDataRoomStatusPermission {
    ZRC_WIRE_MESSAGE(RetrieveDataRoomStatusPermission);
};
struct UpdateDataRoomStatusPermission {
    ZRC_WIRE_MESSAGE(UpdateDataRoomStatusPermission);
};
struct RetrievePublishedDatasetsPermission {
    ZRC_WIRE_MESSAGE(RetrievePublishedDatasetsPermission);
};
struct DryRunPermission {
    ZRC_WIRE_MESSAGE(DryRunPermission);
};
struct GenerateMergeSignaturePermission {
    ZRC_WIRE_MESSAGE(GenerateMergeSignaturePermission);
};
struct ExecuteDevelopmentComputePermission {
    ZRC_WIRE_MESSAGE(ExecuteDevelopmentComputePermission);
};
struct MergeConfigurationCommitPermission {
    ZRC_WIRE_MESSAGE(MergeConfigurationCommitPermission);
};
struct RetrieveComputeResultPermission {
    std::string compute_node_id;
    ZRC_WIRE_MESSAGE(RetrieveComputeResultPermission);
};
struct CasAuxiliaryStatePermission {
    ZRC_WIRE_MESSAGE(CasAuxiliaryStatePermission);
};
struct ReadAuxiliaryStatePermission {
    ZRC_WIRE_MESSAGE(ReadAuxiliaryStatePermission);
};

namespace permission {
// The case numbers are 1 to 14 in this order; each case is named after its message.
using Permission =
    std::variant<std::monostate, ExecuteComputePermission, LeafCrudPermission, RetrieveDataRoomPermission,
                 RetrieveAuditLogPermission, RetrieveDataRoomStatusPermission, UpdateDataRoomStatusPermission,
                 RetrievePublishedDatasetsPermission, DryRunPermission, GenerateMergeSignaturePermission,
                 ExecuteDevelopmentComputePermission, MergeConfigurationCommitPermission,
                 RetrieveComputeResultPermission, CasAuxiliaryStatePermission, ReadAuxiliaryStatePermission>;
}  // namespace permission

struct Permission {
    permission::Permission permission;
    ZRC_WIRE_MESSAGE(Permission);
};

struct UserPermission {
    std::string email;
    std::vector<Permission> permissions;
    std::string authentication_method_id;
    ZRC_WIRE_MESSAGE(UserPermission);
};

struct PkiPolicy {
    Bytes root_certificate_pem;
    ZRC_WIRE_MESSAGE(PkiPolicy);
};

struct DavSecretPolicy {
    Bytes dav_secret_id;
    ZRC_WIRE_MESSAGE(DavSecretPolicy);
};

// Independent optional policies, not a oneof.
struct AuthenticationMethod {
    std::optional<PkiPolicy> personal_pki;
    std::optional<PkiPolicy> zt_pki;
    std::optional<DavSecretPolicy> dav_secret;
    ZRC_WIRE_MESSAGE(AuthenticationMethod);
};

// ---- Data room and configuration

namespace configuration_element {
// Cases ComputeNode (2), AttestationSpecification (3), UserPermission (4), AuthenticationMethod (5).
using Element = std::variant<std::monostate, ComputeNode, kelvo_attestation_api::proto::attestation::AttestationSpecification,
                             UserPermission, AuthenticationMethod>;
}  // namespace configuration_element

struct ConfigurationElement {
    std::string id;
    configuration_element::Element element;
    ZRC_WIRE_MESSAGE(ConfigurationElement);
};

struct DataRoomConfiguration {
    std::vector<ConfigurationElement> elements;
    ZRC_WIRE_MESSAGE(DataRoomConfiguration);
};

struct StaticDataRoomPolicy {
    ZRC_WIRE_MESSAGE(StaticDataRoomPolicy);
};

struct AffectedDataOwnersApprovePolicy {
    ZRC_WIRE_MESSAGE(AffectedDataOwnersApprovePolicy);
};

namespace governance_protocol {
// Cases StaticDataRoomPolicy (1), AffectedDataOwnersApprovePolicy (2).
using Policy = std::variant<std::monostate, StaticDataRoomPolicy, AffectedDataOwnersApprovePolicy>;
}  // namespace governance_protocol

struct GovernanceProtocol {
    governance_protocol::Policy policy;
    ZRC_WIRE_MESSAGE(GovernanceProtocol);
};

struct DataRoom {
    std::string id;
    std::string name;
    std::string description;
    std::optional<GovernanceProtocol> governance_protocol;
    std::optional<DataRoomConfiguration> initial_configuration;
    ZRC_WIRE_MESSAGE(DataRoom);
};

// ---- Configuration commits

struct AddModification {
    std::optional<ConfigurationElement> element;
    ZRC_WIRE_MESSAGE(AddModification);
};

struct ChangeModification {
    std::optional<ConfigurationElement> element;
    ZRC_WIRE_MESSAGE(ChangeModification);
};

struct DeleteModification {
    std::string id;
    ZRC_WIRE_MESSAGE(DeleteModification);
};

namespace configuration_modification {
// Cases Add (1), Change (2), Delete (3).
using Modification = std::variant<std::monostate, AddModification, ChangeModification, DeleteModification>;
}  // namespace configuration_modification

struct ConfigurationModification {
    configuration_modification::Modification modification;
    ZRC_WIRE_MESSAGE(ConfigurationModification);
};

struct ConfigurationCommit {
    std::string id;
    std::string name;
    Bytes data_room_id;           // raw bytes, not text
    Bytes data_room_history_pin;  // raw bytes
    std::vector<ConfigurationModification> modifications;
    ZRC_WIRE_MESSAGE(ConfigurationCommit);
};

}  // namespace kelvo_data_room_api::proto::data_room
