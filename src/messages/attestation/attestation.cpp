#include "messages/attestation/attestation.hpp"

#include "wire/schema.hpp"

namespace kelvo_attestation_api::proto::attestation {

namespace w = zrc::wire;

const w::MessageInfo& AttestationSpecificationIntelEpid::wire_info() {
    using M = AttestationSpecificationIntelEpid;
    static const auto info = w::message<M>("AttestationSpecificationIntelEpid",
        w::field(1, "mrenclave", &M::mrenclave),
        w::field(2, "ias_root_ca_der", &M::ias_root_ca_der),
        w::field(3, "accept_debug", &M::accept_debug),
        w::field(4, "accept_group_out_of_date", &M::accept_group_out_of_date),
        w::field(5, "accept_configuration_needed", &M::accept_configuration_needed));
    return info;
}

const w::MessageInfo& AttestationSpecificationIntelDcap::wire_info() {
    using M = AttestationSpecificationIntelDcap;
    static const auto info = w::message<M>("AttestationSpecificationIntelDcap",
        w::field(1, "mrenclave", &M::mrenclave),
        w::field(2, "dcap_root_ca_der", &M::dcap_root_ca_der),
        w::field(3, "accept_debug", &M::accept_debug),
        w::field(4, "accept_out_of_date", &M::accept_out_of_date),
        w::field(5, "accept_configuration_needed", &M::accept_configuration_needed),
        w::field(6, "accept_revoked", &M::accept_revoked));
    return info;
}

const w::MessageInfo& AttestationSpecificationAwsNitro::wire_info() {
    using M = AttestationSpecificationAwsNitro;
    static const auto info = w::message<M>("AttestationSpecificationAwsNitro",
        w::field(1, "nitro_root_ca_der", &M::nitro_root_ca_der),
        w::field(2, "pcr0", &M::pcr0),
        w::field(3, "pcr1", &M::pcr1),
        w::field(4, "pcr2", &M::pcr2),
        w::field(5, "pcr8", &M::pcr8));
    return info;
}

const w::MessageInfo& AttestationSpecificationAmdSnp::wire_info() {
    using M = AttestationSpecificationAmdSnp;
    static const auto info = w::message<M>("AttestationSpecificationAmdSnp",
        w::field(1, "amd_ark_der", &M::amd_ark_der),
        w::field(2, "measurement", &M::measurement),
        w::field(3, "roughtime_pub_key", &M::roughtime_pub_key),
        w::field(4, "authorized_chip_ids", &M::authorized_chip_ids),
        w::field(5, "zantrel_der", &M::zantrel_der));
    return info;
}

const w::MessageInfo& AttestationSpecificationIntelDcapMrsigner::wire_info() {
    using M = AttestationSpecificationIntelDcapMrsigner;
    static const auto info = w::message<M>("AttestationSpecificationIntelDcapMrsigner",
        w::field(1, "mrsigner", &M::mrsigner),
        w::field(2, "dcap_root_ca_der", &M::dcap_root_ca_der),
        w::field(3, "accept_debug", &M::accept_debug),
        w::field(4, "accept_out_of_date", &M::accept_out_of_date),
        w::field(5, "accept_configuration_needed", &M::accept_configuration_needed),
        w::field(6, "accept_revoked", &M::accept_revoked),
        w::field(7, "isvprodid", &M::isvprodid),
        w::field(8, "sigstore_root_olpc_json", &M::sigstore_root_olpc_json));
    return info;
}

const w::MessageInfo& AttestationSpecification::wire_info() {
    using M = AttestationSpecification;
    static const auto info = w::message<M>("AttestationSpecification",
        w::oneof("attestation_specification", &M::attestation_specification,
                 {{1, "IntelEpid"}, {2, "IntelDcap"}, {3, "AwsNitro"}, {4, "AmdSnp"}, {5, "IntelDcapMrsigner"}}));
    return info;
}

}  // namespace kelvo_attestation_api::proto::attestation
