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
//
// The field numbers of the messages that compilers frame by hand (wire/frame.hpp) are named
// here, in a namespace named after the message; the declarations use the same names.

namespace compute_node_leaf {
inline constexpr std::uint32_t IS_REQUIRED = 1;
}  // namespace compute_node_leaf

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

namespace compute_node_protocol {
inline constexpr std::uint32_t VERSION = 1;
}  // namespace compute_node_protocol

struct ComputeNodeProtocol {
    std::uint32_t version = 0;
    ZRC_WIRE_MESSAGE(ComputeNodeProtocol);
};

namespace compute_node_branch {
inline constexpr std::uint32_t CONFIG = 1;
inline constexpr std::uint32_t DEPENDENCIES = 2;
inline constexpr std::uint32_t OUTPUT_FORMAT = 3;
inline constexpr std::uint32_t PROTOCOL = 4;
inline constexpr std::uint32_t ATTESTATION_SPECIFICATION_ID = 5;
}  // namespace compute_node_branch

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
inline constexpr std::uint32_t NODE_NAME = 1, LEAF = 2, BRANCH = 3, PARAMETER = 4, RATE_LIMITING = 5, AIRLOCK = 6;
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
// The case numbers are 1 to 14 in this order; each case is named after its message. Every case
// is empty or names a node in its field 1 (NODE_ID: compute_node_id, leaf_node_id).
inline constexpr std::uint32_t EXECUTE_COMPUTE = 1, LEAF_CRUD = 2, RETRIEVE_DATA_ROOM = 3, RETRIEVE_AUDIT_LOG = 4,
                               RETRIEVE_DATA_ROOM_STATUS = 5, UPDATE_DATA_ROOM_STATUS = 6,
                               RETRIEVE_PUBLISHED_DATASETS = 7, DRY_RUN = 8, GENERATE_MERGE_SIGNATURE = 9,
                               EXECUTE_DEVELOPMENT_COMPUTE = 10, MERGE_CONFIGURATION_COMMIT = 11,
                               RETRIEVE_COMPUTE_RESULT = 12, CAS_AUXILIARY_STATE = 13, READ_AUXILIARY_STATE = 14;
inline constexpr std::uint32_t NODE_ID = 1;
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

namespace user_permission {
inline constexpr std::uint32_t EMAIL = 1;
inline constexpr std::uint32_t PERMISSIONS = 2;
inline constexpr std::uint32_t AUTHENTICATION_METHOD_ID = 3;
}  // namespace user_permission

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
inline constexpr std::uint32_t ID = 1, COMPUTE_NODE = 2, ATTESTATION_SPECIFICATION = 3, USER_PERMISSION = 4,
                               AUTHENTICATION_METHOD = 5;
// Cases ComputeNode (2), AttestationSpecification (3), UserPermission (4), AuthenticationMethod (5).
using Element = std::variant<std::monostate, ComputeNode, kelvo_attestation_api::proto::attestation::AttestationSpecification,
                             UserPermission, AuthenticationMethod>;
}  // namespace configuration_element

struct ConfigurationElement {
    std::string id;
    configuration_element::Element element;
    ZRC_WIRE_MESSAGE(ConfigurationElement);
};

namespace data_room_configuration {
inline constexpr std::uint32_t ELEMENTS = 1;
}  // namespace data_room_configuration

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

namespace data_room {
inline constexpr std::uint32_t ID = 1;
inline constexpr std::uint32_t NAME = 2;
inline constexpr std::uint32_t DESCRIPTION = 3;
inline constexpr std::uint32_t GOVERNANCE_PROTOCOL = 4;
inline constexpr std::uint32_t INITIAL_CONFIGURATION = 5;
}  // namespace data_room

struct DataRoom {
    std::string id;
    std::string name;
    std::string description;
    std::optional<GovernanceProtocol> governance_protocol;
    std::optional<DataRoomConfiguration> initial_configuration;
    ZRC_WIRE_MESSAGE(DataRoom);
};

// ---- Configuration commits

namespace modification {
inline constexpr std::uint32_t ELEMENT = 1;  // of AddModification and ChangeModification
}  // namespace modification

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
inline constexpr std::uint32_t ADD = 1, CHANGE = 2, DELETE = 3;
// Cases Add (1), Change (2), Delete (3).
using Modification = std::variant<std::monostate, AddModification, ChangeModification, DeleteModification>;
}  // namespace configuration_modification

struct ConfigurationModification {
    configuration_modification::Modification modification;
    ZRC_WIRE_MESSAGE(ConfigurationModification);
};

namespace configuration_commit {
inline constexpr std::uint32_t ID = 1;
inline constexpr std::uint32_t NAME = 2;
inline constexpr std::uint32_t DATA_ROOM_ID = 3;
inline constexpr std::uint32_t DATA_ROOM_HISTORY_PIN = 4;
inline constexpr std::uint32_t MODIFICATIONS = 5;
}  // namespace configuration_commit

struct ConfigurationCommit {
    std::string id;
    std::string name;
    Bytes data_room_id;           // raw bytes, not text
    Bytes data_room_history_pin;  // raw bytes
    std::vector<ConfigurationModification> modifications;
    ZRC_WIRE_MESSAGE(ConfigurationCommit);
};

}  // namespace kelvo_data_room_api::proto::data_room
