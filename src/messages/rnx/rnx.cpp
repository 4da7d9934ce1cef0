#include "messages/rnx/rnx.hpp"

#include "wire/schema.hpp"

namespace kelvo_rnx_driver_api::proto::rnx {

namespace w = zrc::wire;

// The declaration of message T, printed under its own type name; the fields name members as &M::x.
#define RNX_MESSAGE(T, ...)                                              \
    const w::MessageInfo& T::wire_info() {                               \
        using M [[maybe_unused]] = T;                                    \
        static const auto info = w::message<T>(#T __VA_OPT__(, ) __VA_ARGS__); \
        return info;                                                     \
    }

// ---- User authentication

RNX_MESSAGE(Pki,
    w::field(1, "cert_chain_pem", &M::cert_chain_pem),
    w::field(2, "signature", &M::signature),
    w::field(3, "id_mac", &M::id_mac))

RNX_MESSAGE(UserAuth,
    w::field(1, "pki", &M::pki),
    w::field(2, "enclave_endorsements", &M::enclave_endorsements))

// ---- Requests

RNX_MESSAGE(CreateDataRoomRequest,
    w::field(1, "data_room", &M::data_room),
    w::field(2, "high_level_representation", &M::high_level_representation),
    w::field(3, "creation_settings", &M::creation_settings))

RNX_MESSAGE(DataRoomCreationSettings,
    w::field(1, "visibility", &M::visibility),
    w::field(2, "show_organization_logo", &M::show_organization_logo),
    w::field(3, "require_password", &M::require_password),
    w::field(4, "data_room_kind", &M::data_room_kind))

RNX_MESSAGE(RetrieveDataRoomRequest, w::field(1, "data_room_id", &M::data_room_id))
RNX_MESSAGE(RetrieveCurrentDataRoomConfigurationRequest, w::field(1, "data_room_id", &M::data_room_id))
RNX_MESSAGE(RetrieveDataRoomStatusRequest, w::field(1, "data_room_id", &M::data_room_id))

RNX_MESSAGE(UpdateDataRoomStatusRequest,
    w::field(1, "data_room_id", &M::data_room_id),
    w::field(2, "status", &M::status))

RNX_MESSAGE(RetrieveAuditLogRequest, w::field(1, "data_room_id", &M::data_room_id))

RNX_MESSAGE(PublishDatasetRequest,
    w::field(1, "dataset_hash", &M::dataset_hash),
    w::field(2, "data_room_id", &M::data_room_id),
    w::field(3, "leaf_id", &M::leaf_id),
    w::field(4, "encryption_key", &M::encryption_key),
    w::field(5, "scope_id", &M::scope_id))

RNX_MESSAGE(RetrievePublishedDatasetsRequest, w::field(1, "data_room_id", &M::data_room_id))

RNX_MESSAGE(RemovePublishedDatasetRequest,
    w::field(1, "data_room_id", &M::data_room_id),
    w::field(2, "leaf_id", &M::leaf_id))

RNX_MESSAGE(TestDataset,
    w::field(1, "encryption_key", &M::encryption_key),
    w::field(2, "manifest_hash", &M::manifest_hash))

namespace {

// The two execution requests differ only in what field 1 identifies.
template <class M>
w::MessageInfo execution_request(std::string_view name, std::string_view id_name, Bytes M::*id) {
    return w::message<M>(name,
        w::field(1, id_name, id),
        w::field(2, "compute_node_ids", &M::compute_node_ids),
        w::field(3, "is_dry_run", &M::is_dry_run),
        w::field(4, "scope_id", &M::scope_id),
        w::field(5, "parameters", &M::parameters),
        w::field(6, "test_datasets", &M::test_datasets));
}

}  // namespace

const w::MessageInfo& ExecuteComputeRequest::wire_info() {
    static const auto info = execution_request("ExecuteComputeRequest", "data_room_id", &ExecuteComputeRequest::data_room_id);
    return info;
}

const w::MessageInfo& ExecuteDevelopmentComputeRequest::wire_info() {
    static const auto info = execution_request("ExecuteDevelopmentComputeRequest", "configuration_commit_id",
                                               &ExecuteDevelopmentComputeRequest::configuration_commit_id);
    return info;
}

RNX_MESSAGE(JobStatusRequest, w::field(1, "job_id", &M::job_id))

RNX_MESSAGE(GetResultsRequest,
    w::field(1, "job_id", &M::job_id),
    w::field(2, "compute_node_id", &M::compute_node_id))

RNX_MESSAGE(CreateConfigurationCommitRequest,
    w::field(1, "commit", &M::commit),
    w::field(2, "high_level_representation", &M::high_level_representation))

RNX_MESSAGE(RetrieveConfigurationCommitRequest, w::field(1, "commit_id", &M::commit_id))
RNX_MESSAGE(GenerateMergeApprovalSignatureRequest, w::field(1, "commit_id", &M::commit_id))

RNX_MESSAGE(MergeConfigurationCommitRequest,
    w::field(1, "commit_id", &M::commit_id),
    w::field(2, "approval_signatures", &M::approval_signatures),
    w::field(3, "new_data_room_high_level_representation", &M::new_data_room_high_level_representation))

RNX_MESSAGE(RetrieveConfigurationCommitApproversRequest, w::field(1, "commit_id", &M::commit_id))

RNX_MESSAGE(CasAuxiliaryStateRequest,
    w::field(1, "data_room_id", &M::data_room_id),
    w::field(2, "index", &M::index),
    w::field(3, "value", &M::value))

RNX_MESSAGE(ReadAuxiliaryStateRequest, w::field(1, "data_room_id", &M::data_room_id))
RNX_MESSAGE(RetrieveUsedAirlockQuotaRequest, w::field(1, "data_room_id", &M::data_room_id))

RNX_MESSAGE(GetResultsSizeRequest,
    w::field(1, "job_id", &M::job_id),
    w::field(2, "compute_node_id", &M::compute_node_id))

RNX_MESSAGE(PkiEndorsementRequest, w::field(1, "certificate_chain_pem", &M::certificate_chain_pem))
RNX_MESSAGE(DavSecretEndorsementRequest, w::field(1, "dav_secret", &M::dav_secret))

RNX_MESSAGE(EndorsementRequest,
    w::oneof("endorsement_request", &M::endorsement_request,
             {{2, "PkiEndorsementRequest"}, {3, "DavSecretEndorsementRequest"}}))

RNX_MESSAGE(RnxRequest,
    w::field(1, "user_auth", &M::user_auth),
    w::oneof("rnx_request", &M::rnx_request, {
        {2, "CreateDataRoomRequest"},
        {3, "RetrieveDataRoomRequest"},
        {4, "RetrieveCurrentDataRoomConfigurationRequest"},
        {5, "RetrieveDataRoomStatusRequest"},
        {6, "UpdateDataRoomStatusRequest"},
        {7, "RetrieveAuditLogRequest"},
        {8, "PublishDatasetRequest"},
        {9, "RetrievePublishedDatasetsRequest"},
        {10, "RemovePublishedDatasetRequest"},
        {11, "ExecuteComputeRequest"},
        {12, "JobStatusRequest"},
        {13, "GetResultsRequest"},
        {14, "CreateConfigurationCommitRequest"},
        {15, "RetrieveConfigurationCommitRequest"},
        {16, "ExecuteDevelopmentComputeRequest"},
        {17, "GenerateMergeApprovalSignatureRequest"},
        {18, "MergeConfigurationCommitRequest"},
        {19, "RetrieveConfigurationCommitApproversRequest"},
        {20, "CasAuxiliaryStateRequest"},
        {21, "ReadAuxiliaryStateRequest"},
        {22, "RetrieveUsedAirlockQuotaRequest"},
        {23, "GetResultsSizeRequest"},
        {101, "EndorsementRequest"},
    }))

// ---- Responses

RNX_MESSAGE(DataRoomValidationError,
    w::field(1, "message", &M::message),
    w::field(2, "permission_index", &M::permission_index),
    w::field(3, "compute_node_id", &M::compute_node_id),
    w::field(4, "user_permission_id", &M::user_permission_id),
    w::field(5, "attestation_specification_id", &M::attestation_specification_id),
    w::field(6, "authentication_method_id", &M::authentication_method_id))

RNX_MESSAGE(CreateDataRoomResponse,
    w::oneof("create_data_room_response", &M::create_data_room_response,
             {{1, "DataRoomId"}, {2, "DataRoomValidationError"}}))

RNX_MESSAGE(RetrieveDataRoomResponse,
    w::field(1, "data_room", &M::data_room),
    w::field(2, "commits", &M::commits),
    w::field(3, "high_level_representation", &M::high_level_representation))

RNX_MESSAGE(RetrieveCurrentDataRoomConfigurationResponse,
    w::field(1, "configuration", &M::configuration),
    w::field(2, "pin", &M::pin))

RNX_MESSAGE(RetrieveDataRoomStatusResponse, w::field(1, "status", &M::status))
RNX_MESSAGE(UpdateDataRoomStatusResponse)
RNX_MESSAGE(RetrieveAuditLogResponse, w::field(1, "log", &M::log))
RNX_MESSAGE(PublishDatasetResponse)

RNX_MESSAGE(PublishedDataset,
    w::field(1, "leaf_id", &M::leaf_id),
    w::field(2, "user", &M::user),
    w::field(3, "timestamp", &M::timestamp),
    w::field(4, "dataset_hash", &M::dataset_hash))

RNX_MESSAGE(RetrievePublishedDatasetsResponse, w::field(1, "published_datasets", &M::published_datasets))
RNX_MESSAGE(UnpublishDatasetResponse)
RNX_MESSAGE(ExecuteComputeResponse, w::field(1, "job_id", &M::job_id))
RNX_MESSAGE(JobStatusResponse, w::field(1, "complete_compute_node_ids", &M::complete_compute_node_ids))
RNX_MESSAGE(GetResultsResponseChunk, w::field(1, "data", &M::data))
RNX_MESSAGE(EmptyResponse)
RNX_MESSAGE(CreateConfigurationCommitResponse, w::field(1, "commit_id", &M::commit_id))

RNX_MESSAGE(RetrieveConfigurationCommitResponse,
    w::field(1, "commit", &M::commit),
    w::field(2, "high_level_representation", &M::high_level_representation))

RNX_MESSAGE(GenerateMergeApprovalSignatureResponse, w::field(1, "signature", &M::signature))
RNX_MESSAGE(MergeConfigurationCommitResponse)
RNX_MESSAGE(RetrieveConfigurationCommitApproversResponse, w::field(1, "approvers", &M::approvers))

RNX_MESSAGE(CasAuxiliaryStateResponse,
    w::field(1, "success", &M::success),
    w::field(2, "index", &M::index),
    w::field(3, "value", &M::value))

RNX_MESSAGE(AuxiliaryStateValue,
    w::field(1, "user", &M::user),
    w::field(2, "index", &M::index),
    w::field(3, "value", &M::value))

RNX_MESSAGE(ReadAuxiliaryStateResponse, w::field(2, "values", &M::values))

RNX_MESSAGE(AirlockQuotaInfo,
    w::field(1, "airlock_node_id", &M::airlock_node_id),
    w::field(2, "quota_bytes", &M::quota_bytes),
    w::field(3, "used_quota_bytes", &M::used_quota_bytes))

RNX_MESSAGE(RetrieveUsedAirlockQuotaResponse, w::field(1, "airlock_quotas", &M::airlock_quotas))
RNX_MESSAGE(GetResultsSizeResponse, w::field(1, "size_bytes", &M::size_bytes))

RNX_MESSAGE(RnxResponse,
    w::oneof("rnx_response", &M::rnx_response, {
        {1, "Failure"},
        {2, "CreateDataRoomResponse"},
        {3, "RetrieveDataRoomResponse"},
        {4, "RetrieveCurrentDataRoomConfigurationResponse"},
        {5, "RetrieveDataRoomStatusResponse"},
        {6, "UpdateDataRoomStatusResponse"},
        {7, "RetrieveAuditLogResponse"},
        {8, "PublishDatasetResponse"},
        {9, "RetrievePublishedDatasetsResponse"},
        {10, "UnpublishDatasetResponse"},
        {11, "ExecuteComputeResponse"},
        {12, "JobStatusResponse"},
        {13, "GetResultsResponseChunk"},
        {14, "EmptyResponse"},
        {15, "CreateConfigurationCommitResponse"},
        {16, "RetrieveConfigurationCommitResponse"},
        {17, "GenerateMergeApprovalSignatureResponse"},
        {18, "MergeConfigurationCommitResponse"},
        {19, "RetrieveConfigurationCommitApproversResponse"},
        {20, "CasAuxiliaryStateResponse"},
        {21, "ReadAuxiliaryStateResponse"},
        {22, "RetrieveUsedAirlockQuotaResponse"},
        {23, "GetResultsSizeResponse"},
        {101, "EndorsementResponse"},
    }))

#undef RNX_MESSAGE

}  // namespace kelvo_rnx_driver_api::proto::rnx

namespace zrc {

wire::Bytes encode_creation_request_settings(const kelvo_rnx_driver_api::proto::rnx::DataRoomCreationSettings& s) {
    return wire::encode_length_delimited(s);
}

}  // namespace zrc
