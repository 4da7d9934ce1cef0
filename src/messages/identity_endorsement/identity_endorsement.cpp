#include "messages/identity_endorsement/identity_endorsement.hpp"

#include "wire/schema.hpp"

namespace kelvo_identity_endorsement_api::proto::identity_endorsement {

namespace w = zrc::wire;

const w::MessageInfo& EnclaveEndorsement::wire_info() {
    static const auto info = w::message<EnclaveEndorsement>("EnclaveEndorsement",
        w::field(1, "endorsement_certificate_der", &EnclaveEndorsement::endorsement_certificate_der));
    return info;
}

const w::MessageInfo& EnclaveEndorsements::wire_info() {
    using M = EnclaveEndorsements;
    static const auto info = w::message<M>("EnclaveEndorsements",
        w::field(1, "personal_pki", &M::personal_pki),
        w::field(2, "zt_pki", &M::zt_pki),
        w::field(3, "dav_secret", &M::dav_secret));
    return info;
}

const w::MessageInfo& PkiEndorsementResponse::wire_info() {
    static const auto info = w::message<PkiEndorsementResponse>("PkiEndorsementResponse",
        w::field(1, "pki_endorsement", &PkiEndorsementResponse::pki_endorsement));
    return info;
}

const w::MessageInfo& DavSecretEndorsementResponse::wire_info() {
    using M = DavSecretEndorsementResponse;
    static const auto info = w::message<M>("DavSecretEndorsementResponse",
        w::field(1, "dav_secret_endorsement", &M::dav_secret_endorsement),
        w::field(2, "dav_secret_id", &M::dav_secret_id));
    return info;
}

const w::MessageInfo& EndorsementResponse::wire_info() {
    static const auto info = w::message<EndorsementResponse>("EndorsementResponse",
        w::oneof("endorsement_response", &EndorsementResponse::endorsement_response,
                 {{2, "PkiEndorsementResponse"}, {3, "DavSecretEndorsementResponse"}}));
    return info;
}

}  // namespace kelvo_identity_endorsement_api::proto::identity_endorsement
