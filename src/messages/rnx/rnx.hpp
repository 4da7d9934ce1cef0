#pragma once
// Driver requests and responses: what a user sends to the platform's driver enclave, with the
// user's authentication, and the driver's answer. The compiler builds a few request kinds and
// decodes every response; the other request kinds are declared for completeness of the protocol.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "messages/identity_endorsement/identity_endorsement.hpp"
#include "wire/message.hpp"

namespace kelvo_rnx_driver_api::proto::rnx {

using zrc::wire::Bytes;
using kelvo_data_room_api::proto::data_room::ConfigurationCommit;
using kelvo_data_room_api::proto::data_room::DataRoom;
using kelvo_data_room_api::proto::data_room::DataRoomConfiguration;
using kelvo_identity_endorsement_api::proto::identity_endorsement::EnclaveEndorsements;
using kelvo_identity_endorsement_api::proto::identity_endorsement::EndorsementResponse;

// ---- User authentication

struct Pki {
    Bytes cert_chain_pem;
    Bytes signature;
    Bytes id_mac;
    ZRC_WIRE_MESSAGE(Pki);
};

// Decoded from the caller and written back unchanged into the request.
struct UserAuth {
    std::optional<Pki> pki;
    std::optional<EnclaveEndorsements> enclave_endorsements;
    ZRC_WIRE_MESSAGE(UserAuth);
};

// ---- Requests

struct CreateDataRoomRequest {
    std::optional<DataRoom> data_room;
    std::optional<Bytes> high_level_representation;
    std::optional<Bytes> creation_settings;  // a length-delimited DataRoomCreationSettings
    ZRC_WIRE_MESSAGE(CreateDataRoomRequest);
};

struct DataRoomCreationSettings {
    std::int32_t visibility = 0;  // always 0
    bool show_organization_logo = false;
    bool require_password = false;
    std::int32_t data_room_kind = 0;  // 3 lookalike media, 4 media insights, 5 Audience Builder
    ZRC_WIRE_MESSAGE(DataRoomCreationSettings);
};
// The name under which the room request compilers know these settings.
using CreationRequestSettings = DataRoomCreationSettings;

struct RetrieveDataRoomRequest {
    Bytes data_room_id;
    ZRC_WIRE_MESSAGE(RetrieveDataRoomRequest);
};

struct RetrieveCurrentDataRoomConfigurationRequest {
    Bytes data_room_id;
    ZRC_WIRE_MESSAGE(RetrieveCurrentDataRoomConfigurationRequest);
};

struct RetrieveDataRoomStatusRequest {
    Bytes data_room_id;
    ZRC_WIRE_MESSAGE(RetrieveDataRoomStatusRequest);
};

struct UpdateDataRoomStatusRequest {
    Bytes data_room_id;
    std::int32_t status = 0;
    ZRC_WIRE_MESSAGE(UpdateDataRoomStatusRequest);
};

struct RetrieveAuditLogRequest {
    Bytes data_room_id;
    ZRC_WIRE_MESSAGE(RetrieveAuditLogRequest);
};

// The dataset hash is field 1 and the room id field 2.
struct PublishDatasetRequest {
    Bytes dataset_hash;
    Bytes data_room_id;
    std::string leaf_id;
    Bytes encryption_key;
    Bytes scope_id;
    ZRC_WIRE_MESSAGE(PublishDatasetRequest);
};

struct RetrievePublishedDatasetsRequest {
    Bytes data_room_id;
    ZRC_WIRE_MESSAGE(RetrievePublishedDatasetsRequest);
};

struct RemovePublishedDatasetRequest {
    Bytes data_room_id;
    std::string leaf_id;
    ZRC_WIRE_MESSAGE(RemovePublishedDatasetRequest);
};
// The name under which the media room request compilers know this request.
using UnpublishDatasetRequest = RemovePublishedDatasetRequest;

struct TestDataset {
    Bytes encryption_key;
    Bytes manifest_hash;
    ZRC_WIRE_MESSAGE(TestDataset);
};

struct ExecuteComputeRequest {
    Bytes data_room_id;
    std::vector<std::string> compute_node_ids;
    bool is_dry_run = false;
    Bytes scope_id;
    std::map<std::string, Bytes> parameters;  // parameter file name to its JSON text
    std::map<std::string, TestDataset> test_datasets;
    ZRC_WIRE_MESSAGE(ExecuteComputeRequest);
};

// The shape of ExecuteComputeRequest, run against a configuration commit.
struct ExecuteDevelopmentComputeRequest {
    Bytes configuration_commit_id;
    std::vector<std::string> compute_node_ids;
    bool is_dry_run = false;
    Bytes scope_id;
    std::map<std::string, Bytes> parameters;
    std::map<std::string, TestDataset> test_datasets;
    ZRC_WIRE_MESSAGE(ExecuteDevelopmentComputeRequest);
};

struct JobStatusRequest {
    Bytes job_id;
    ZRC_WIRE_MESSAGE(JobStatusRequest);
};

struct GetResultsRequest {
    Bytes job_id;
    std::string compute_node_id;
    ZRC_WIRE_MESSAGE(GetResultsRequest);
};

struct CreateConfigurationCommitRequest {
    std::optional<ConfigurationCommit> commit;
    std::optional<Bytes> high_level_representation;
    ZRC_WIRE_MESSAGE(CreateConfigurationCommitRequest);
};

struct RetrieveConfigurationCommitRequest {
    Bytes commit_id;
    ZRC_WIRE_MESSAGE(RetrieveConfigurationCommitRequest);
};

struct GenerateMergeApprovalSignatureRequest {
    Bytes commit_id;
    ZRC_WIRE_MESSAGE(GenerateMergeApprovalSignatureRequest);
};

struct MergeConfigurationCommitRequest {
    Bytes commit_id;
    std::map<std::string, Bytes> approval_signatures;
    std::optional<Bytes> new_data_room_high_level_representation;
    ZRC_WIRE_MESSAGE(MergeConfigurationCommitRequest);
};

struct RetrieveConfigurationCommitApproversRequest {
    Bytes commit_id;
    ZRC_WIRE_MESSAGE(RetrieveConfigurationCommitApproversRequest);
};

struct CasAuxiliaryStateRequest {
    Bytes data_room_id;
    std::uint64_t index = 0;
    std::optional<Bytes> value;
    ZRC_WIRE_MESSAGE(CasAuxiliaryStateRequest);
};

struct ReadAuxiliaryStateRequest {
    Bytes data_room_id;
    ZRC_WIRE_MESSAGE(ReadAuxiliaryStateRequest);
};

struct RetrieveUsedAirlockQuotaRequest {
    Bytes data_room_id;
    ZRC_WIRE_MESSAGE(RetrieveUsedAirlockQuotaRequest);
};

struct GetResultsSizeRequest {
    Bytes job_id;
    std::string compute_node_id;
    ZRC_WIRE_MESSAGE(GetResultsSizeRequest);
};

struct PkiEndorsementRequest {
    Bytes certificate_chain_pem;
    ZRC_WIRE_MESSAGE(PkiEndorsementRequest);
};

struct DavSecretEndorsementRequest {
    Bytes dav_secret;
    ZRC_WIRE_MESSAGE(DavSecretEndorsementRequest);
};

namespace endorsement_request {
// Cases PkiEndorsementRequest (2), DavSecretEndorsementRequest (3).
using EndorsementRequest = std::variant<std::monostate, PkiEndorsementRequest, DavSecretEndorsementRequest>;
}  // namespace endorsement_request

struct EndorsementRequest {
    endorsement_request::EndorsementRequest endorsement_request;
    ZRC_WIRE_MESSAGE(EndorsementRequest);
};

namespace rnx_request {
// Cases on fields 2 to 23, then 101, each named after its message.
using RnxRequest = std::variant<std::monostate, CreateDataRoomRequest, RetrieveDataRoomRequest,
                                RetrieveCurrentDataRoomConfigurationRequest, RetrieveDataRoomStatusRequest,
                                UpdateDataRoomStatusRequest, RetrieveAuditLogRequest, PublishDatasetRequest,
                                RetrievePublishedDatasetsRequest, RemovePublishedDatasetRequest, ExecuteComputeRequest,
                                JobStatusRequest, GetResultsRequest, CreateConfigurationCommitRequest,
                                RetrieveConfigurationCommitRequest, ExecuteDevelopmentComputeRequest,
                                GenerateMergeApprovalSignatureRequest, MergeConfigurationCommitRequest,
                                RetrieveConfigurationCommitApproversRequest, CasAuxiliaryStateRequest,
                                ReadAuxiliaryStateRequest, RetrieveUsedAirlockQuotaRequest, GetResultsSizeRequest,
                                EndorsementRequest>;
}  // namespace rnx_request

struct RnxRequest {
    std::optional<UserAuth> user_auth;
    rnx_request::RnxRequest rnx_request;
    ZRC_WIRE_MESSAGE(RnxRequest);
};

// ---- Responses

// Why the driver refused a data room; the optional fields point at the offending part.
struct DataRoomValidationError {
    std::string message;
    std::optional<std::uint64_t> permission_index;
    std::optional<std::string> compute_node_id;
    std::optional<std::string> user_permission_id;
    std::optional<std::string> attestation_specification_id;
    std::optional<std::string> authentication_method_id;
    ZRC_WIRE_MESSAGE(DataRoomValidationError);
};

namespace create_data_room_response {
// Cases DataRoomId (1, the new room's id), DataRoomValidationError (2).
using CreateDataRoomResponse = std::variant<std::monostate, Bytes, DataRoomValidationError>;
}  // namespace create_data_room_response

struct CreateDataRoomResponse {
    create_data_room_response::CreateDataRoomResponse create_data_room_response;
    ZRC_WIRE_MESSAGE(CreateDataRoomResponse);
};

struct RetrieveDataRoomResponse {
    std::optional<DataRoom> data_room;
    std::vector<ConfigurationCommit> commits;
    std::optional<Bytes> high_level_representation;
    ZRC_WIRE_MESSAGE(RetrieveDataRoomResponse);
};

struct RetrieveCurrentDataRoomConfigurationResponse {
    std::optional<DataRoomConfiguration> configuration;
    Bytes pin;
    ZRC_WIRE_MESSAGE(RetrieveCurrentDataRoomConfigurationResponse);
};

struct RetrieveDataRoomStatusResponse {
    std::int32_t status = 0;
    ZRC_WIRE_MESSAGE(RetrieveDataRoomStatusResponse);
};

struct UpdateDataRoomStatusResponse {
    ZRC_WIRE_MESSAGE(UpdateDataRoomStatusResponse);
};

struct RetrieveAuditLogResponse {
    Bytes log;
    ZRC_WIRE_MESSAGE(RetrieveAuditLogResponse);
};

struct PublishDatasetResponse {
    ZRC_WIRE_MESSAGE(PublishDatasetResponse);
};

struct PublishedDataset {
    std::string leaf_id;
    std::string user;
    std::uint64_t timestamp = 0;
    Bytes dataset_hash;
    ZRC_WIRE_MESSAGE(PublishedDataset);
};

struct RetrievePublishedDatasetsResponse {
    std::vector<PublishedDataset> published_datasets;
    ZRC_WIRE_MESSAGE(RetrievePublishedDatasetsResponse);
};

struct UnpublishDatasetResponse {
    ZRC_WIRE_MESSAGE(UnpublishDatasetResponse);
};

struct ExecuteComputeResponse {
    Bytes job_id;
    ZRC_WIRE_MESSAGE(ExecuteComputeResponse);
};

struct JobStatusResponse {
    std::vector<std::string> complete_compute_node_ids;
    ZRC_WIRE_MESSAGE(JobStatusResponse);
};

struct GetResultsResponseChunk {
    Bytes data;
    ZRC_WIRE_MESSAGE(GetResultsResponseChunk);
};

// The arm on field 14, which carries nothing.
struct EmptyResponse {
    ZRC_WIRE_MESSAGE(EmptyResponse);
};

struct CreateConfigurationCommitResponse {
    Bytes commit_id;
    ZRC_WIRE_MESSAGE(CreateConfigurationCommitResponse);
};

struct RetrieveConfigurationCommitResponse {
    std::optional<ConfigurationCommit> commit;
    std::optional<Bytes> high_level_representation;
    ZRC_WIRE_MESSAGE(RetrieveConfigurationCommitResponse);
};

struct GenerateMergeApprovalSignatureResponse {
    Bytes signature;
    ZRC_WIRE_MESSAGE(GenerateMergeApprovalSignatureResponse);
};

struct MergeConfigurationCommitResponse {
    ZRC_WIRE_MESSAGE(MergeConfigurationCommitResponse);
};

struct RetrieveConfigurationCommitApproversResponse {
    std::vector<std::string> approvers;
    ZRC_WIRE_MESSAGE(RetrieveConfigurationCommitApproversResponse);
};

struct CasAuxiliaryStateResponse {
    bool success = false;
    std::uint64_t index = 0;
    std::optional<Bytes> value;
    ZRC_WIRE_MESSAGE(CasAuxiliaryStateResponse);
};

struct AuxiliaryStateValue {
    std::string user;
    std::uint64_t index = 0;
    Bytes value;
    ZRC_WIRE_MESSAGE(AuxiliaryStateValue);
};

// The list is on field 2; field 1 is not used.
struct ReadAuxiliaryStateResponse {
    std::vector<AuxiliaryStateValue> values;
    ZRC_WIRE_MESSAGE(ReadAuxiliaryStateResponse);
};

struct AirlockQuotaInfo {
    std::string airlock_node_id;
    std::uint64_t quota_bytes = 0;
    std::uint64_t used_quota_bytes = 0;
    ZRC_WIRE_MESSAGE(AirlockQuotaInfo);
};

struct RetrieveUsedAirlockQuotaResponse {
    std::vector<AirlockQuotaInfo> airlock_quotas;
    ZRC_WIRE_MESSAGE(RetrieveUsedAirlockQuotaResponse);
};

struct GetResultsSizeResponse {
    std::uint64_t size_bytes = 0;
    ZRC_WIRE_MESSAGE(GetResultsSizeResponse);
};

namespace rnx_response {
// Cases Failure (1, the driver's failure text), then one per field 2 to 23 and 101, each named
// after its message.
using RnxResponse = std::variant<std::monostate, std::string, CreateDataRoomResponse, RetrieveDataRoomResponse,
                                 RetrieveCurrentDataRoomConfigurationResponse, RetrieveDataRoomStatusResponse,
                                 UpdateDataRoomStatusResponse, RetrieveAuditLogResponse, PublishDatasetResponse,
                                 RetrievePublishedDatasetsResponse, UnpublishDatasetResponse, ExecuteComputeResponse,
                                 JobStatusResponse, GetResultsResponseChunk, EmptyResponse,
                                 CreateConfigurationCommitResponse, RetrieveConfigurationCommitResponse,
                                 GenerateMergeApprovalSignatureResponse, MergeConfigurationCommitResponse,
                                 RetrieveConfigurationCommitApproversResponse, CasAuxiliaryStateResponse,
                                 ReadAuxiliaryStateResponse, RetrieveUsedAirlockQuotaResponse, GetResultsSizeResponse,
                                 EndorsementResponse>;
}  // namespace rnx_response

struct RnxResponse {
    rnx_response::RnxResponse rnx_response;
    ZRC_WIRE_MESSAGE(RnxResponse);
};

}  // namespace kelvo_rnx_driver_api::proto::rnx

namespace zrc {

// The settings, length-delimited: the bytes of a creation request's `creation_settings`.
wire::Bytes encode_creation_request_settings(const kelvo_rnx_driver_api::proto::rnx::DataRoomCreationSettings& s);

}  // namespace zrc
