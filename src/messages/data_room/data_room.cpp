#include "messages/data_room/data_room.hpp"

#include "wire/schema.hpp"

namespace kelvo_data_room_api::proto::data_room {

namespace w = zrc::wire;

namespace {

const w::EnumValue output_formats[] = {{0, "Raw"}, {1, "Zip"}};

// A message without fields: it skips whatever it contains.
template <class M>
const w::MessageInfo& fieldless(std::string_view name) {
    static const auto info = w::message<M>(name);
    return info;
}

}  // namespace

// ---- Compute nodes

const w::MessageInfo& ComputeNodeLeaf::wire_info() {
    static const auto info = w::message<ComputeNodeLeaf>("ComputeNodeLeaf",
        w::field(compute_node_leaf::IS_REQUIRED, "is_required", &ComputeNodeLeaf::is_required));
    return info;
}

const w::MessageInfo& ComputeNodeParameter::wire_info() {
    static const auto info = w::message<ComputeNodeParameter>("ComputeNodeParameter",
        w::field(1, "is_required", &ComputeNodeParameter::is_required));
    return info;
}

const w::MessageInfo& ComputeNodeProtocol::wire_info() {
    static const auto info = w::message<ComputeNodeProtocol>("ComputeNodeProtocol",
        w::field(compute_node_protocol::VERSION, "version", &ComputeNodeProtocol::version));
    return info;
}

const w::MessageInfo& ComputeNodeBranch::wire_info() {
    using M = ComputeNodeBranch;
    static const auto info = w::message<M>("ComputeNodeBranch",
        w::field(compute_node_branch::CONFIG, "config", &M::config),
        w::field(compute_node_branch::DEPENDENCIES, "dependencies", &M::dependencies),
        w::field(compute_node_branch::OUTPUT_FORMAT, "output_format", &M::output_format, output_formats),
        w::field(compute_node_branch::PROTOCOL, "protocol", &M::protocol),
        w::field(compute_node_branch::ATTESTATION_SPECIFICATION_ID, "attestation_specification_id",
                 &M::attestation_specification_id));
    return info;
}

const w::MessageInfo& ComputeNodeAirlock::wire_info() {
    using M = ComputeNodeAirlock;
    static const auto info = w::message<M>("ComputeNodeAirlock",
        w::field(1, "quota_bytes", &M::quota_bytes),
        w::field(2, "airlocked_dependency", &M::airlocked_dependency));
    return info;
}

const w::MessageInfo& WindowRateLimitingConfig::wire_info() {
    using M = WindowRateLimitingConfig;
    static const auto info = w::message<M>("WindowRateLimitingConfig",
        w::field(1, "time_window_seconds", &M::time_window_seconds),
        w::field(2, "num_max_executions", &M::num_max_executions));
    return info;
}

const w::MessageInfo& RateLimitingConfig::wire_info() {
    static const auto info = w::message<RateLimitingConfig>("RateLimitingConfig",
        w::oneof("method", &RateLimitingConfig::method, {{1, "Window"}}));
    return info;
}

const w::MessageInfo& ComputeNode::wire_info() {
    using M = ComputeNode;
    static const auto info = w::message<M>("ComputeNode",
        w::field(compute_node::NODE_NAME, "node_name", &M::node_name),
        w::oneof("node", &M::node,
                 {{compute_node::LEAF, "Leaf"},
                  {compute_node::BRANCH, "Branch"},
                  {compute_node::PARAMETER, "Parameter"},
                  {compute_node::AIRLOCK, "Airlock"}}),
        w::field(compute_node::RATE_LIMITING, "rate_limiting", &M::rate_limiting));
    return info;
}

// ---- Permissions and authentication methods

const w::MessageInfo& ExecuteComputePermission::wire_info() {
    static const auto info = w::message<ExecuteComputePermission>("ExecuteComputePermission",
        w::field(permission::NODE_ID, "compute_node_id", &ExecuteComputePermission::compute_node_id));
    return info;
}

const w::MessageInfo& LeafCrudPermission::wire_info() {
    static const auto info = w::message<LeafCrudPermission>("LeafCrudPermission",
        w::field(permission::NODE_ID, "leaf_node_id", &LeafCrudPermission::leaf_node_id));
    return info;
}

const w::MessageInfo& RetrieveComputeResultPermission::wire_info() {
    static const auto info = w::message<RetrieveComputeResultPermission>("RetrieveComputeResultPermission",
        w::field(permission::NODE_ID, "compute_node_id", &RetrieveComputeResultPermission::compute_node_id));
    return info;
}

const w::MessageInfo& RetrieveDataRoomPermission::wire_info() {
    return fieldless<RetrieveDataRoomPermission>("RetrieveDataRoomPermission");
}
const w::MessageInfo& RetrieveAuditLogPermission::wire_info() {
    return fieldless<RetrieveAuditLogPermission>("RetrieveAuditLogPermission");
}
const w::MessageInfo& RetrieveDataRoomStatusPermission::wire_info() {
    return fieldless<RetrieveDataRoomStatusPermission>("RetrieveDataRoomStatusPermission");
}
const w::MessageInfo& UpdateDataRoomStatusPermission::wire_info() {
    return fieldless<UpdateDataRoomStatusPermission>("UpdateDataRoomStatusPermission");
}
const w::MessageInfo& RetrievePublishedDatasetsPermission::wire_info() {
    return fieldless<RetrievePublishedDatasetsPermission>("RetrievePublishedDatasetsPermission");
}
const w::MessageInfo& DryRunPermission::wire_info() { return fieldless<DryRunPermission>("DryRunPermission"); }
const w::MessageInfo& GenerateMergeSignaturePermission::wire_info() {
    return fieldless<GenerateMergeSignaturePermission>("GenerateMergeSignaturePermission");
}
const w::MessageInfo& ExecuteDevelopmentComputePermission::wire_info() {
    return fieldless<ExecuteDevelopmentComputePermission>("ExecuteDevelopmentComputePermission");
}
const w::MessageInfo& MergeConfigurationCommitPermission::wire_info() {
    return fieldless<MergeConfigurationCommitPermission>("MergeConfigurationCommitPermission");
}
const w::MessageInfo& CasAuxiliaryStatePermission::wire_info() {
    return fieldless<CasAuxiliaryStatePermission>("CasAuxiliaryStatePermission");
}
const w::MessageInfo& ReadAuxiliaryStatePermission::wire_info() {
    return fieldless<ReadAuxiliaryStatePermission>("ReadAuxiliaryStatePermission");
}

const w::MessageInfo& Permission::wire_info() {
    static const auto info = w::message<Permission>("Permission",
        w::oneof("permission", &Permission::permission,
                 {{permission::EXECUTE_COMPUTE, "ExecuteComputePermission"},
                  {permission::LEAF_CRUD, "LeafCrudPermission"},
                  {permission::RETRIEVE_DATA_ROOM, "RetrieveDataRoomPermission"},
                  {permission::RETRIEVE_AUDIT_LOG, "RetrieveAuditLogPermission"},
                  {permission::RETRIEVE_DATA_ROOM_STATUS, "RetrieveDataRoomStatusPermission"},
                  {permission::UPDATE_DATA_ROOM_STATUS, "UpdateDataRoomStatusPermission"},
                  {permission::RETRIEVE_PUBLISHED_DATASETS, "RetrievePublishedDatasetsPermission"},
                  {permission::DRY_RUN, "DryRunPermission"},
                  {permission::GENERATE_MERGE_SIGNATURE, "GenerateMergeSignaturePermission"},
                  {permission::EXECUTE_DEVELOPMENT_COMPUTE, "ExecuteDevelopmentComputePermission"},
                  {permission::MERGE_CONFIGURATION_COMMIT, "MergeConfigurationCommitPermission"},
                  {permission::RETRIEVE_COMPUTE_RESULT, "RetrieveComputeResultPermission"},
                  {permission::CAS_AUXILIARY_STATE, "CasAuxiliaryStatePermission"},
                  {permission::READ_AUXILIARY_STATE, "ReadAuxiliaryStatePermission"}}));
    return info;
}

const w::MessageInfo& UserPermission::wire_info() {
    using M = UserPermission;
    static const auto info = w::message<M>("UserPermission",
        w::field(user_permission::EMAIL, "email", &M::email),
        w::field(user_permission::PERMISSIONS, "permissions", &M::permissions),
        w::field(user_permission::AUTHENTICATION_METHOD_ID, "authentication_method_id", &M::authentication_method_id));
    return info;
}

const w::MessageInfo& PkiPolicy::wire_info() {
    static const auto info = w::message<PkiPolicy>("PkiPolicy",
        w::field(1, "root_certificate_pem", &PkiPolicy::root_certificate_pem));
    return info;
}

const w::MessageInfo& DavSecretPolicy::wire_info() {
    static const auto info = w::message<DavSecretPolicy>("DavSecretPolicy",
        w::field(1, "dav_secret_id", &DavSecretPolicy::dav_secret_id));
    return info;
}

const w::MessageInfo& AuthenticationMethod::wire_info() {
    using M = AuthenticationMethod;
    static const auto info = w::message<M>("AuthenticationMethod",
        w::field(1, "personal_pki", &M::personal_pki),
        w::field(2, "zt_pki", &M::zt_pki),
        w::field(3, "dav_secret", &M::dav_secret));
    return info;
}

// ---- Data room and configuration

const w::MessageInfo& ConfigurationElement::wire_info() {
    using M = ConfigurationElement;
    static const auto info = w::message<M>("ConfigurationElement",
        w::field(configuration_element::ID, "id", &M::id),
        w::oneof("element", &M::element,
                 {{configuration_element::COMPUTE_NODE, "ComputeNode"},
                  {configuration_element::ATTESTATION_SPECIFICATION, "AttestationSpecification"},
                  {configuration_element::USER_PERMISSION, "UserPermission"},
                  {configuration_element::AUTHENTICATION_METHOD, "AuthenticationMethod"}}));
    return info;
}

const w::MessageInfo& DataRoomConfiguration::wire_info() {
    static const auto info = w::message<DataRoomConfiguration>("DataRoomConfiguration",
        w::field(data_room_configuration::ELEMENTS, "elements", &DataRoomConfiguration::elements));
    return info;
}

const w::MessageInfo& StaticDataRoomPolicy::wire_info() { return fieldless<StaticDataRoomPolicy>("StaticDataRoomPolicy"); }
const w::MessageInfo& AffectedDataOwnersApprovePolicy::wire_info() {
    return fieldless<AffectedDataOwnersApprovePolicy>("AffectedDataOwnersApprovePolicy");
}

const w::MessageInfo& GovernanceProtocol::wire_info() {
    static const auto info = w::message<GovernanceProtocol>("GovernanceProtocol",
        w::oneof("policy", &GovernanceProtocol::policy,
                 {{1, "StaticDataRoomPolicy"}, {2, "AffectedDataOwnersApprovePolicy"}}));
    return info;
}

const w::MessageInfo& DataRoom::wire_info() {
    using M = DataRoom;
    static const auto info = w::message<M>("DataRoom",
        w::field(data_room::ID, "id", &M::id),
        w::field(data_room::NAME, "name", &M::name),
        w::field(data_room::DESCRIPTION, "description", &M::description),
        w::field(data_room::GOVERNANCE_PROTOCOL, "governance_protocol", &M::governance_protocol),
        w::field(data_room::INITIAL_CONFIGURATION, "initial_configuration", &M::initial_configuration));
    return info;
}

// ---- Configuration commits

const w::MessageInfo& AddModification::wire_info() {
    static const auto info = w::message<AddModification>("AddModification",
        w::field(modification::ELEMENT, "element", &AddModification::element));
    return info;
}

const w::MessageInfo& ChangeModification::wire_info() {
    static const auto info = w::message<ChangeModification>("ChangeModification",
        w::field(modification::ELEMENT, "element", &ChangeModification::element));
    return info;
}

const w::MessageInfo& DeleteModification::wire_info() {
    static const auto info = w::message<DeleteModification>("DeleteModification",
        w::field(1, "id", &DeleteModification::id));
    return info;
}

const w::MessageInfo& ConfigurationModification::wire_info() {
    static const auto info = w::message<ConfigurationModification>("ConfigurationModification",
        w::oneof("modification", &ConfigurationModification::modification,
                 {{configuration_modification::ADD, "Add"},
                  {configuration_modification::CHANGE, "Change"},
                  {configuration_modification::DELETE, "Delete"}}));
    return info;
}

const w::MessageInfo& ConfigurationCommit::wire_info() {
    using M = ConfigurationCommit;
    static const auto info = w::message<M>("ConfigurationCommit",
        w::field(configuration_commit::ID, "id", &M::id),
        w::field(configuration_commit::NAME, "name", &M::name),
        w::field(configuration_commit::DATA_ROOM_ID, "data_room_id", &M::data_room_id),
        w::field(configuration_commit::DATA_ROOM_HISTORY_PIN, "data_room_history_pin", &M::data_room_history_pin),
        w::field(configuration_commit::MODIFICATIONS, "modifications", &M::modifications));
    return info;
}

}  // namespace kelvo_data_room_api::proto::data_room
