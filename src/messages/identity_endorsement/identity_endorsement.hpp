#pragma once
// Enclave endorsements of a user, presented with driver requests and returned by endorsement
// responses.
#include <optional>
#include <variant>

#include "wire/message.hpp"

namespace kelvo_identity_endorsement_api::proto::identity_endorsement {

using zrc::wire::Bytes;

struct EnclaveEndorsement {
    Bytes endorsement_certificate_der;
    ZRC_WIRE_MESSAGE(EnclaveEndorsement);
};

// One endorsement per authentication kind.
struct EnclaveEndorsements {
    std::optional<EnclaveEndorsement> personal_pki;
    std::optional<EnclaveEndorsement> zt_pki;
    std::optional<EnclaveEndorsement> dav_secret;
    ZRC_WIRE_MESSAGE(EnclaveEndorsements);
};

struct PkiEndorsementResponse {
    std::optional<EnclaveEndorsement> pki_endorsement;
    ZRC_WIRE_MESSAGE(PkiEndorsementResponse);
};

struct DavSecretEndorsementResponse {
    std::optional<EnclaveEndorsement> dav_secret_endorsement;
    Bytes dav_secret_id;
    ZRC_WIRE_MESSAGE(DavSecretEndorsementResponse);
};

namespace endorsement_response {
// Cases PkiEndorsementResponse (field 2), DavSecretEndorsementResponse (field 3).
using EndorsementResponse = std::variant<std::monostate, PkiEndorsementResponse, DavSecretEndorsementResponse>;
}  // namespace endorsement_response

struct EndorsementResponse {
    endorsement_response::EndorsementResponse endorsement_response;
    ZRC_WIRE_MESSAGE(EndorsementResponse);
};

}  // namespace kelvo_identity_endorsement_api::proto::identity_endorsement
