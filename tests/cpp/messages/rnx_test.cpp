#include <gtest/gtest.h>

#include "messages/rnx/rnx.hpp"
#include "wire/support.hpp"

namespace rnx = kelvo_rnx_driver_api::proto::rnx;
namespace ie = kelvo_identity_endorsement_api::proto::identity_endorsement;
namespace w = zrc::wire;
using wire_test::bytes;
using wire_test::concat;
using wire_test::decode_error;
using wire_test::expect_encoding;
using wire_test::framed;
using wire_test::hex;

namespace {

const std::string prefix = "failed to decode Protobuf message: ";

// ---- Requests

TEST(RnxRequest, CreationSettingsAlwaysCarryTheRoomKind) {
    struct Case {
        bool logo, password;
        w::Bytes settings;
    };
    const Case cases[] = {
        {false, true, bytes({0x04, 0x18, 0x01, 0x20, 0x04})},
        {false, false, bytes({0x02, 0x20, 0x04})},
        {true, false, bytes({0x04, 0x10, 0x01, 0x20, 0x04})},
    };
    for (const auto& c : cases) {
        auto settings = zrc::encode_creation_request_settings(rnx::DataRoomCreationSettings{
            .show_organization_logo = c.logo, .require_password = c.password, .data_room_kind = 4});
        EXPECT_EQ(hex(settings), hex(c.settings));
        rnx::CreateDataRoomRequest create{.creation_settings = settings};
        expect_encoding(create, concat({bytes({0x1a, static_cast<int>(settings.size())}), settings}));
    }
    // Optional fields are written whenever present, also when empty.
    expect_encoding(rnx::CreateDataRoomRequest{.data_room = rnx::DataRoom{}, .high_level_representation = w::Bytes{}},
                    bytes({0x0a, 0x00, 0x12, 0x00}));
}

TEST(RnxRequest, RequestKindsBuiltByTheCompiler) {
    expect_encoding(rnx::PublishDatasetRequest{.dataset_hash = {0xaa}, .data_room_id = {0xbb}, .leaf_id = "l",
                                               .encryption_key = {0xcc}, .scope_id = {0xdd}},
                    bytes({0x0a, 0x01, 0xaa, 0x12, 0x01, 0xbb, 0x1a, 0x01, 'l', 0x22, 0x01, 0xcc, 0x2a, 0x01, 0xdd}));
    expect_encoding(rnx::RemovePublishedDatasetRequest{{0x01}, "l"}, bytes({0x0a, 0x01, 0x01, 0x12, 0x01, 'l'}));
    expect_encoding(rnx::RetrievePublishedDatasetsRequest{{0x01}}, bytes({0x0a, 0x01, 0x01}));

    // Without parameters: fields 1, 2 and 4 only.
    rnx::ExecuteComputeRequest execute{.data_room_id = {0x01}, .compute_node_ids = {"n"}, .scope_id = {0x02}};
    expect_encoding(execute, bytes({0x0a, 0x01, 0x01, 0x12, 0x01, 'n', 0x22, 0x01, 0x02}));
    // Parameters in ascending key order; the empty key and an empty value are left out of their entries.
    execute.parameters = {{"b", bytes("{}")}, {"a", {}}, {"", bytes("x")}};
    expect_encoding(execute, bytes({0x0a, 0x01, 0x01, 0x12, 0x01, 'n', 0x22, 0x01, 0x02,  //
                                    0x2a, 0x03, 0x12, 0x01, 'x',                           // "" -> x
                                    0x2a, 0x03, 0x0a, 0x01, 'a',                           // a -> ""
                                    0x2a, 0x07, 0x0a, 0x01, 'b', 0x12, 0x02, '{', '}'}));  // b -> {}
    // A message value with all fields empty is left out too.
    expect_encoding(rnx::ExecuteComputeRequest{.test_datasets = {{"k", {}}, {"m", {.manifest_hash = {0x07}}}}},
                    bytes({0x32, 0x03, 0x0a, 0x01, 'k', 0x32, 0x08, 0x0a, 0x01, 'm', 0x12, 0x03, 0x12, 0x01, 0x07}));
}

TEST(RnxRequest, UserAuthThenTheKind) {
    // A kind with nothing set is still written as key and zero length; the user authentication
    // comes first.
    expect_encoding(rnx::RnxRequest{.user_auth = rnx::UserAuth{}, .rnx_request = rnx::RetrieveDataRoomRequest{}},
                    bytes({0x0a, 0x00, 0x1a, 0x00}));
    expect_encoding(rnx::RnxRequest{.rnx_request = rnx::ExecuteComputeRequest{}}, bytes({0x5a, 0x00}));
    expect_encoding(rnx::RnxRequest{.rnx_request = rnx::EndorsementRequest{}}, bytes({0xaa, 0x06, 0x00}));
    expect_encoding(rnx::RnxRequest{.rnx_request = rnx::EndorsementRequest{rnx::DavSecretEndorsementRequest{{0x05}}}},
                    bytes({0xaa, 0x06, 0x05, 0x1a, 0x03, 0x0a, 0x01, 0x05}));
    expect_encoding(rnx::RnxRequest{}, {});
}

// ---- User authentication, decoded from the caller and written back

TEST(UserAuth, PassesThroughUnchanged) {
    // Zero length: nothing present, and the request then holds field 1 with zero length.
    auto empty = w::decode_length_delimited<rnx::UserAuth>(bytes({0x00}));
    EXPECT_EQ(empty, rnx::UserAuth{});
    EXPECT_EQ(w::encode_length_delimited(rnx::RnxRequest{.user_auth = empty}), bytes({0x02, 0x0a, 0x00}));

    // Endorsements holding only an empty personal endorsement are written back as exactly that.
    const auto endorsements = bytes({0x12, 0x02, 0x0a, 0x00});
    auto auth = w::decode_length_delimited<rnx::UserAuth>(framed(endorsements));
    ASSERT_TRUE(auth.enclave_endorsements);
    EXPECT_EQ(*auth.enclave_endorsements, (ie::EnclaveEndorsements{.personal_pki = ie::EnclaveEndorsement{}}));
    EXPECT_EQ(w::encode_length_delimited(auth), framed(endorsements));

    // A repeated pki merges into the present one, its bytes fields taking their last occurrence;
    // unknown fields are dropped.
    auto merged = w::decode_length_delimited<rnx::UserAuth>(framed(bytes({
        0x0a, 0x06, 0x0a, 0x01, 'a', 0x12, 0x01, 's',  // pki: cert a, signature s
        0x28, 0x07,                                    // unknown varint field 5
        0x0a, 0x03, 0x0a, 0x01, 'b',                   // pki: cert b
    })));
    EXPECT_EQ(merged, (rnx::UserAuth{.pki = rnx::Pki{.cert_chain_pem = bytes("b"), .signature = bytes("s")}}));
    EXPECT_EQ(w::encode_length_delimited(merged), framed(bytes({0x0a, 0x06, 0x0a, 0x01, 'b', 0x12, 0x01, 's'})));
}

TEST(UserAuth, DecodeErrors) {
    struct Case {
        w::Bytes body;
        std::string text;
    };
    const Case cases[] = {
        {bytes({0x08, 0x01}), "UserAuth.pki: invalid wire type: Varint (expected LengthDelimited)"},
        {bytes({0x0a, 0x02, 0x18, 0x01}), "Pki.id_mac: UserAuth.pki: invalid wire type: Varint (expected LengthDelimited)"},
        {bytes({0x0a, 0x03, 0x12, 0x05, 0x00}), "Pki.signature: UserAuth.pki: buffer underflow"},
        {bytes({0x12, 0x04, 0x1a, 0x02, 0x0a, 0x05}),
         "EnclaveEndorsement.endorsement_certificate_der: EnclaveEndorsements.dav_secret: "
         "UserAuth.enclave_endorsements: buffer underflow"},
        {bytes({0x12, 0x01, 0x10}), "EnclaveEndorsements.zt_pki: UserAuth.enclave_endorsements: invalid wire type: "
                                    "Varint (expected LengthDelimited)"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_error<rnx::UserAuth>(framed(c.body)), prefix + c.text) << hex(c.body);
}

// ---- Responses

rnx::RnxResponse response(const w::Bytes& body) { return w::decode_length_delimited<rnx::RnxResponse>(framed(body)); }

TEST(RnxResponse, ArmSelection) {
    EXPECT_EQ(response({}).rnx_response.index(), 0u);
    // Fields outside 1-23 and 101 are skipped; an arm already set stays.
    EXPECT_EQ(response(bytes({0xc2, 0x01, 0x00})).rnx_response.index(), 0u);
    EXPECT_EQ(response(bytes({0x0a, 0x01, 'f', 0xc2, 0x01, 0x00})).rnx_response, rnx::rnx_response::RnxResponse("f"));

    // An empty-message arm with a well-formed body: the body's fields are skipped.
    EXPECT_TRUE(std::holds_alternative<rnx::PublishDatasetResponse>(
        response(bytes({0x42, 0x05, 0x08, 0x01, 0x12, 0x01, 'x'})).rnx_response));
    EXPECT_TRUE(std::holds_alternative<rnx::UnpublishDatasetResponse>(response(bytes({0x52, 0x00})).rnx_response));

    // Another arm replaces the set one; the text arm takes its newest value.
    EXPECT_EQ(response(bytes({0x0a, 0x01, 'a', 0x5a, 0x03, 0x0a, 0x01, 0x07})).rnx_response,
              rnx::rnx_response::RnxResponse(rnx::ExecuteComputeResponse{{0x07}}));
    EXPECT_EQ(response(bytes({0x0a, 0x01, 'a', 0x0a, 0x01, 'b'})).rnx_response, rnx::rnx_response::RnxResponse("b"));

    // The same message arm twice merges.
    EXPECT_EQ(response(bytes({0x1a, 0x02, 0x0a, 0x00, 0x1a, 0x03, 0x1a, 0x01, 0x09})).rnx_response,
              rnx::rnx_response::RnxResponse(
                  rnx::RetrieveDataRoomResponse{.data_room = rnx::DataRoom{}, .high_level_representation = w::Bytes{0x09}}));

    // The endorsement response on field 101.
    EXPECT_EQ(response(bytes({0xaa, 0x06, 0x02, 0x12, 0x00})).rnx_response,
              rnx::rnx_response::RnxResponse(ie::EndorsementResponse{ie::PkiEndorsementResponse{}}));
}

TEST(RnxResponse, CreateDataRoomResponse) {
    using Arm = rnx::create_data_room_response::CreateDataRoomResponse;
    const auto create = [](const w::Bytes& body) {
        return std::get<rnx::CreateDataRoomResponse>(response(concat({bytes({0x12, static_cast<int>(body.size())}), body})).rnx_response)
            .create_data_room_response;
    };
    EXPECT_EQ(create(bytes({0x0a, 0x02, 0x01, 0x02})), Arm(w::Bytes{0x01, 0x02}));
    // The room id arm, then the validation error arm: the validation error wins.
    EXPECT_EQ(create(bytes({0x0a, 0x01, 0x01, 0x12, 0x03, 0x0a, 0x01, 'm'})), Arm(rnx::DataRoomValidationError{"m"}));
    // Field 2 sent twice at the response level: the second occurrence merges into the first.
    EXPECT_EQ(std::get<rnx::CreateDataRoomResponse>(
                  response(bytes({0x12, 0x03, 0x0a, 0x01, 0x01, 0x12, 0x04, 0x12, 0x02, 0x1a, 0x00})).rnx_response),
              (rnx::CreateDataRoomResponse{rnx::DataRoomValidationError{.compute_node_id = ""}}));

    // An optional field present but empty is distinct from an absent one.
    auto present = w::decode_length_delimited<rnx::DataRoomValidationError>(bytes({0x02, 0x1a, 0x00}));
    EXPECT_EQ(present.compute_node_id, std::optional<std::string>(""));
    EXPECT_NE(present, rnx::DataRoomValidationError{});
    EXPECT_EQ(w::decode_length_delimited<rnx::DataRoomValidationError>(bytes({0x03, 0x10, 0xff, 0x01})).permission_index,
              std::optional<std::uint64_t>(255));
}

TEST(RnxResponse, ListsAndUnusedField) {
    // ReadAuxiliaryStateResponse reads its values from field 2 only.
    EXPECT_TRUE(w::decode_length_delimited<rnx::ReadAuxiliaryStateResponse>(bytes({0x02, 0x0a, 0x00})).values.empty());
    EXPECT_EQ(w::decode_length_delimited<rnx::ReadAuxiliaryStateResponse>(bytes({0x04, 0x12, 0x00, 0x12, 0x00})).values.size(),
              2u);
    // Repeated messages append, in wire order.
    auto datasets = w::decode_length_delimited<rnx::RetrievePublishedDatasetsResponse>(
        framed(bytes({0x0a, 0x03, 0x0a, 0x01, 'a', 0x0a, 0x04, 0x18, 0x80, 0x80, 0x04})));
    EXPECT_EQ(datasets.published_datasets,
              (std::vector<rnx::PublishedDataset>{{.leaf_id = "a"}, {.timestamp = 65536}}));
}

TEST(RnxResponse, DecodeErrorPaths) {
    struct Case {
        w::Bytes body;
        std::string text;
    };
    const Case cases[] = {
        {bytes({0x0a, 0x01, 0xff}), "RnxResponse.rnx_response: invalid string value: data is not UTF-8 encoded"},
        {bytes({0x10, 0x01}), "RnxResponse.rnx_response: invalid wire type: Varint (expected LengthDelimited)"},
        {bytes({0x42, 0x01, 0x08}), "RnxResponse.rnx_response: invalid varint"},
        {bytes({0x4a, 0x05, 0x0a, 0x03, 0x0a, 0x01, 0xc0}),
         "PublishedDataset.leaf_id: RetrievePublishedDatasetsResponse.published_datasets: RnxResponse.rnx_response: "
         "invalid string value: data is not UTF-8 encoded"},
        {bytes({0x12, 0x04, 0x12, 0x02, 0x10, 0x80}),
         "DataRoomValidationError.permission_index: CreateDataRoomResponse.create_data_room_response: "
         "RnxResponse.rnx_response: invalid varint"},
        // The varint ends past the validation error's body: the failure is that body's.
        {bytes({0x12, 0x05, 0x12, 0x02, 0x10, 0x80, 0x01}),
         "CreateDataRoomResponse.create_data_room_response: RnxResponse.rnx_response: delimited length exceeded"},
        {bytes({0x1a, 0x03, 0x1a, 0x05, 0x00}),
         "RetrieveDataRoomResponse.high_level_representation: RnxResponse.rnx_response: buffer underflow"},
        {bytes({0xaa, 0x06, 0x02, 0x10, 0x00}),
         "EndorsementResponse.endorsement_response: RnxResponse.rnx_response: invalid wire type: Varint "
         "(expected LengthDelimited)"},
        {bytes({0xa8, 0x06, 0x00}), "RnxResponse.rnx_response: invalid wire type: Varint (expected LengthDelimited)"},
        // A replacing arm that fails fails the whole response.
        {bytes({0x0a, 0x01, 'a', 0x5a, 0x02, 0x0a, 0x05}), "ExecuteComputeResponse.job_id: RnxResponse.rnx_response: buffer underflow"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_error<rnx::RnxResponse>(framed(c.body)), prefix + c.text) << hex(c.body);
}

TEST(RnxResponse, DiagnosticForm) {
    rnx::RnxResponse r{rnx::CreateDataRoomResponse{rnx::DataRoomValidationError{.message = "bad", .permission_index = 2u}}};
    EXPECT_EQ(w::debug(r),
              "RnxResponse { rnx_response: Some(CreateDataRoomResponse(CreateDataRoomResponse { create_data_room_response: "
              "Some(DataRoomValidationError(DataRoomValidationError { message: \"bad\", permission_index: Some(2), "
              "compute_node_id: None, user_permission_id: None, attestation_specification_id: None, "
              "authentication_method_id: None })) })) }");
    EXPECT_EQ(w::debug(rnx::RnxResponse{rnx::CreateDataRoomResponse{w::Bytes{1, 2}}}),
              "RnxResponse { rnx_response: Some(CreateDataRoomResponse(CreateDataRoomResponse { create_data_room_response: "
              "Some(DataRoomId([1, 2])) })) }");
    EXPECT_EQ(w::debug(rnx::RnxResponse{std::string("no")}), "RnxResponse { rnx_response: Some(Failure(\"no\")) }");
    EXPECT_EQ(w::debug(rnx::RnxResponse{rnx::PublishDatasetResponse{}}),
              "RnxResponse { rnx_response: Some(PublishDatasetResponse(PublishDatasetResponse)) }");
}

}  // namespace
