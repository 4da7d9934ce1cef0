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
        w::field(1, "is_required", &ComputeNodeLeaf::is_required));
    return info;
}

const w::MessageInfo& ComputeNodeParameter::wire_info() {
    static const auto info = w::message<ComputeNodeParameter>("ComputeNodeParameter",
        w::field(1, "is_required", &ComputeNodeParameter::is_required));
    return info;
}

const w::MessageInfo& ComputeNodeProtocol::wire_info() {
    static const auto info = w::message<ComputeNodeProtocol>("ComputeNodeProtocol",
        w::field(1, "version", &ComputeNodeProtocol::version));
    return info;
}

const w::MessageInfo& ComputeNodeBranch::wire_info() {
    using M = ComputeNodeBranch;
    static const auto info = w::message<M>("ComputeNodeBranch",
        w::field(1, "config", &M::config),
        w::field(2, "dependencies", &M::dependencies),
        w::field(3, "output_format", &M::output_format, output_formats),
        w::field(4, "protocol", &M::protocol),
        w::field(5, "attestation_specification_id", &M::attestation_specification_id));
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
        w::field(1, "node_name", &M::node_name),
        w::oneof("node", &M::node, {{2, "Leaf"}, {3, "Branch"}, {4, "Parameter"}, {6, "Airlock"}}),
        w::field(5, "rate_limiting", &M::rate_limiting));
    return info;
}

// ---- Permissions and authentication methods

const w::MessageInfo& ExecuteComputePermission::wire_info() {
    static const auto info = w::message<ExecuteComputePermission>("ExecuteComputePermission",
        w::field(1, "compute_node_id", &ExecuteComputePermission::compute_node_id));
    return info;
}

const w::MessageInfo& LeafCrudPermission::wire_info() {
    static const auto info = w::message<LeafCrudPermission>("LeafCrudPermission",
        w::field(1, "leaf_node_id", &LeafCrudPermission::leaf_node_id));
    return info;
}

const w::MessageInfo& RetrieveComputeResultPermission::wire_info() {
    static const auto info = w::message<RetrieveComputeResultPermission>("RetrieveComputeResultPermission",
        w::field(1, "compute_node_id", &RetrieveComputeResultPermission::compute_node_id));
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
                 {{1, "ExecuteComputePermission"},
                  {2, "LeafCrudPermission"},
                  {3, "RetrieveDataRoomPermission"},
                  {4, "RetrieveAuditLogPermission"},
                  {5, "RetrieveDataRoomStatusPermission"},
                  {6, "UpdateDataRoomStatusPermission"},
                  {7, "RetrievePublishedDatasetsPermission"},
                  {8, "DryRunPermission"},
                  {9, "GenerateMergeSignaturePermission"},
                  {10, "ExecuteDevelopmentComputePermission"},
                  {11, "MergeConfigurationCommitPermission"},
                  {12, "RetrieveComputeResultPermission"},
                  {13, "CasAuxiliaryStatePermission"},
                  {14, "ReadAuxiliaryStatePermission"}}));
    return info;
}

const w::MessageInfo& UserPermission::wire_info() {
    using M = UserPermission;
    static const auto info = w::message<M>("UserPermission",
        w::field(1, "email", &M::email),
        w::field(2, "permissions", &M::permissions),
        w::field(3, "authentication_method_id", &M::authentication_method_id));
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
        w::field(1, "id", &M::id),
        w::oneof("element", &M::element,
                 {{2, "ComputeNode"}, {3, "AttestationSpecification"}, {4, "UserPermission"}, {5, "AuthenticationMethod"}}));
    return info;
}

const w::MessageInfo& DataRoomConfiguration::wire_info() {
    static const auto info = w::message<DataRoomConfiguration>("DataRoomConfiguration",
        w::field(1, "elements", &DataRoomConfiguration::elements));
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
        w::field(1, "id", &M::id),
        w::field(2, "name", &M::name),
        w::field(3, "description", &M::description),
        w::field(4, "governance_protocol", &M::governance_protocol),
        w::field(5, "initial_configuration", &M::initial_configuration));
    return info;
}

// ---- Configuration commits

const w::MessageInfo& AddModification::wire_info() {
    static const auto info = w::message<AddModification>("AddModification",
        w::field(1, "element", &AddModification::element));
    return info;
}

const w::MessageInfo& ChangeModification::wire_info() {
    static const auto info = w::message<ChangeModification>("ChangeModification",
        w::field(1, "element", &ChangeModification::element));
    return info;
}

const w::MessageInfo& DeleteModification::wire_info() {
    static const auto info = w::message<DeleteModification>("DeleteModification",
        w::field(1, "id", &DeleteModification::id));
    return info;
}

const w::MessageInfo& ConfigurationModification::wire_info() {
    static const auto info = w::message<ConfigurationModification>("ConfigurationModification",
        w::oneof("modification", &ConfigurationModification::modification, {{1, "Add"}, {2, "Change"}, {3, "Delete"}}));
    return info;
}

const w::MessageInfo& ConfigurationCommit::wire_info() {
    using M = ConfigurationCommit;
    static const auto info = w::message<M>("ConfigurationCommit",
        w::field(1, "id", &M::id),
        w::field(2, "name", &M::name),
        w::field(3, "data_room_id", &M::data_room_id),
        w::field(4, "data_room_history_pin", &M::data_room_history_pin),
        w::field(5, "modifications", &M::modifications));
    return info;
}

}  // namespace kelvo_data_room_api::proto::data_room
