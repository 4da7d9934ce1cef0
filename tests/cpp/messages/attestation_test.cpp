#include <gtest/gtest.h>

#include "messages/attestation/attestation.hpp"
#include "messages/identity_endorsement/identity_endorsement.hpp"
#include "wire/support.hpp"

namespace at = kelvo_attestation_api::proto::attestation;
namespace ie = kelvo_identity_endorsement_api::proto::identity_endorsement;
namespace w = zrc::wire;
using wire_test::bytes;
using wire_test::decode_error;
using wire_test::expect_encoding;
using wire_test::framed;

namespace {

const std::string prefix = "failed to decode Protobuf message: ";

TEST(AttestationSpecification, Encoding) {
    expect_encoding(at::AttestationSpecification{}, {});
    expect_encoding(at::AttestationSpecification{at::AttestationSpecificationIntelDcap{}}, bytes({0x12, 0x00}));
    expect_encoding(at::AttestationSpecification{at::AttestationSpecificationAmdSnp{.authorized_chip_ids = {{}, {7}}}},
                    bytes({0x22, 0x05, 0x22, 0x00, 0x22, 0x01, 0x07}));
    expect_encoding(at::AttestationSpecification{at::AttestationSpecificationIntelEpid{
                        .mrenclave = {1}, .accept_debug = true, .accept_configuration_needed = true}},
                    bytes({0x0a, 0x07, 0x0a, 0x01, 0x01, 0x18, 0x01, 0x28, 0x01}));
    expect_encoding(at::AttestationSpecification{at::AttestationSpecificationAwsNitro{.pcr8 = {8}}},
                    bytes({0x1a, 0x03, 0x2a, 0x01, 0x08}));
    // The signer kind's byte field 8 takes any bytes; field 7 is a varint.
    expect_encoding(at::AttestationSpecification{at::AttestationSpecificationIntelDcapMrsigner{
                        .accept_revoked = true, .isvprodid = 300, .sigstore_root_olpc_json = {0xff}}},
                    bytes({0x2a, 0x08, 0x30, 0x01, 0x38, 0xac, 0x02, 0x42, 0x01, 0xff}));
}

TEST(AttestationSpecification, Decoding) {
    // Another arm replaces the set one.
    EXPECT_EQ(w::decode_length_delimited<at::AttestationSpecification>(framed(bytes({0x0a, 0x02, 0x18, 0x01, 0x1a, 0x00}))),
              at::AttestationSpecification{at::AttestationSpecificationAwsNitro{}});
    // The same arm merges field by field.
    const at::AttestationSpecificationIntelDcap dcap{.mrenclave = bytes("m"), .accept_debug = true, .accept_revoked = true};
    EXPECT_EQ(w::decode_length_delimited<at::AttestationSpecification>(
                  framed(bytes({0x12, 0x05, 0x0a, 0x01, 'm', 0x18, 0x01, 0x12, 0x02, 0x30, 0x01}))),
              at::AttestationSpecification{dcap});
    // Any non-zero varint is true, and is written back as 1.
    auto two = w::decode_length_delimited<at::AttestationSpecification>(framed(bytes({0x12, 0x02, 0x18, 0x02})));
    EXPECT_EQ(wire_test::hex(w::encode_length_delimited(two)), "04 12 02 18 01");
    // isvprodid keeps the low 32 bits.
    auto wide = w::decode_length_delimited<at::AttestationSpecificationIntelDcapMrsigner>(
        framed(bytes({0x38, 0x81, 0x80, 0x80, 0x80, 0x70})));
    EXPECT_EQ(wide.isvprodid, 1u);

    EXPECT_EQ(decode_error<at::AttestationSpecification>(framed(bytes({0x08, 0x00}))),
              prefix + "AttestationSpecification.attestation_specification: invalid wire type: Varint (expected LengthDelimited)");
    EXPECT_EQ(decode_error<at::AttestationSpecification>(framed(bytes({0x1a, 0x02, 0x28, 0x00}))),
              prefix +
                  "AttestationSpecificationAwsNitro.pcr8: AttestationSpecification.attestation_specification: invalid "
                  "wire type: Varint (expected LengthDelimited)");
}

TEST(AttestationSpecification, Diagnostic) {
    EXPECT_EQ(w::debug(at::AttestationSpecification{}), "AttestationSpecification { attestation_specification: None }");
    EXPECT_EQ(w::debug(at::AttestationSpecification{at::AttestationSpecificationAmdSnp{.measurement = {1}, .authorized_chip_ids = {{2}}}}),
              "AttestationSpecification { attestation_specification: Some(AmdSnp(AttestationSpecificationAmdSnp { "
              "amd_ark_der: [], measurement: [1], roughtime_pub_key: [], authorized_chip_ids: [[2]], zantrel_der: [] })) }");
}

TEST(EnclaveEndorsements, PresenceAndMerging) {
    expect_encoding(ie::EnclaveEndorsements{.zt_pki = ie::EnclaveEndorsement{}}, bytes({0x12, 0x00}));
    expect_encoding(ie::EnclaveEndorsements{.personal_pki = ie::EnclaveEndorsement{{1}}, .dav_secret = ie::EnclaveEndorsement{}},
                    bytes({0x0a, 0x03, 0x0a, 0x01, 0x01, 0x1a, 0x00}));
    auto merged = w::decode_length_delimited<ie::EnclaveEndorsements>(
        framed(bytes({0x0a, 0x03, 0x0a, 0x01, 'a', 0x0a, 0x03, 0x0a, 0x01, 'b', 0x0a, 0x00})));
    EXPECT_EQ(merged.personal_pki->endorsement_certificate_der, bytes("b"));
    EXPECT_EQ(decode_error<ie::EnclaveEndorsements>(framed(bytes({0x10, 0x00}))),
              prefix + "EnclaveEndorsements.zt_pki: invalid wire type: Varint (expected LengthDelimited)");
}

TEST(EndorsementResponse, Arms) {
    expect_encoding(ie::EndorsementResponse{}, {});
    expect_encoding(ie::EndorsementResponse{ie::PkiEndorsementResponse{ie::EnclaveEndorsement{}}}, bytes({0x12, 0x02, 0x0a, 0x00}));
    expect_encoding(ie::EndorsementResponse{ie::DavSecretEndorsementResponse{.dav_secret_id = {9}}},
                    bytes({0x1a, 0x03, 0x12, 0x01, 0x09}));
    // Another arm replaces the set one; field 1 is not known and is skipped.
    EXPECT_EQ(w::decode_length_delimited<ie::EndorsementResponse>(framed(bytes({0x0a, 0x00, 0x12, 0x00, 0x1a, 0x00}))),
              ie::EndorsementResponse{ie::DavSecretEndorsementResponse{}});
    EXPECT_EQ(decode_error<ie::EndorsementResponse>(framed(bytes({0x1a, 0x04, 0x0a, 0x02, 0x08, 0x00}))),
              prefix +
                  "EnclaveEndorsement.endorsement_certificate_der: DavSecretEndorsementResponse.dav_secret_endorsement: "
                  "EndorsementResponse.endorsement_response: invalid wire type: Varint (expected LengthDelimited)");
    EXPECT_EQ(w::debug(ie::EndorsementResponse{ie::PkiEndorsementResponse{}}),
              "EndorsementResponse { endorsement_response: Some(PkiEndorsementResponse(PkiEndorsementResponse { "
              "pki_endorsement: None })) }");
}

}  // namespace
