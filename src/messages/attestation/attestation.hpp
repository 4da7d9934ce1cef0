#pragma once
// Attestation specifications: which enclave a room trusts and how its evidence is judged.
#include <cstdint>
#include <variant>
#include <vector>

#include "wire/message.hpp"

namespace kelvo_attestation_api::proto::attestation {

using zrc::wire::Bytes;

struct AttestationSpecificationIntelEpid {
    Bytes mrenclave;
    Bytes ias_root_ca_der;
    bool accept_debug = false;
    bool accept_group_out_of_date = false;
    bool accept_configuration_needed = false;
    ZRC_WIRE_MESSAGE(AttestationSpecificationIntelEpid);
};

struct AttestationSpecificationIntelDcap {
    Bytes mrenclave;
    Bytes dcap_root_ca_der;
    bool accept_debug = false;
    bool accept_out_of_date = false;
    bool accept_configuration_needed = false;
    bool accept_revoked = false;
    ZRC_WIRE_MESSAGE(AttestationSpecificationIntelDcap);
};

struct AttestationSpecificationAwsNitro {
    Bytes nitro_root_ca_der;
    Bytes pcr0;
    Bytes pcr1;
    Bytes pcr2;
    Bytes pcr8;
    ZRC_WIRE_MESSAGE(AttestationSpecificationAwsNitro);
};

struct AttestationSpecificationAmdSnp {
    Bytes amd_ark_der;
    Bytes measurement;
    Bytes roughtime_pub_key;
    std::vector<Bytes> authorized_chip_ids;
    Bytes zantrel_der;
    ZRC_WIRE_MESSAGE(AttestationSpecificationAmdSnp);
};

struct AttestationSpecificationIntelDcapMrsigner {
    Bytes mrsigner;
    Bytes dcap_root_ca_der;
    bool accept_debug = false;
    bool accept_out_of_date = false;
    bool accept_configuration_needed = false;
    bool accept_revoked = false;
    std::uint32_t isvprodid = 0;
    Bytes sigstore_root_olpc_json;
    ZRC_WIRE_MESSAGE(AttestationSpecificationIntelDcapMrsigner);
};

namespace attestation_specification {
// Cases IntelEpid, IntelDcap, AwsNitro, AmdSnp, IntelDcapMrsigner.
using AttestationSpecification =
    std::variant<std::monostate, AttestationSpecificationIntelEpid, AttestationSpecificationIntelDcap,
                 AttestationSpecificationAwsNitro, AttestationSpecificationAmdSnp, AttestationSpecificationIntelDcapMrsigner>;
}  // namespace attestation_specification

struct AttestationSpecification {
    attestation_specification::AttestationSpecification attestation_specification;
    ZRC_WIRE_MESSAGE(AttestationSpecification);
};

}  // namespace kelvo_attestation_api::proto::attestation
