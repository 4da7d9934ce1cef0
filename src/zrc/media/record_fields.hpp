#pragma once
// The JSON fields that the records of media rooms (media insights, lookalike media, Audience
// Builder) hold alike, for the sources that define those records' schemas (it needs
// json/schema.hpp, included before it).

// The room and its participants.
#define ZRC_MEDIA_PARTICIPANTS(T)                                    \
    json::field("id", &T::id),                                       \
    json::field("name", &T::name),                                   \
    json::field("mainPublisherEmail", &T::mainPublisherEmail),       \
    json::field("mainAdvertiserEmail", &T::mainAdvertiserEmail),     \
    json::field("publisherEmails", &T::publisherEmails),             \
    json::field("advertiserEmails", &T::advertiserEmails),           \
    json::field("observerEmails", &T::observerEmails),               \
    json::field("agencyEmails", &T::agencyEmails)
// The root certificate and the two enclaves.
#define ZRC_MEDIA_ENCLAVES(T)                                                              \
    json::field("authenticationRootCertificatePem", &T::authenticationRootCertificatePem), \
    json::field("driverEnclaveSpecification", &T::driverEnclaveSpecification),             \
    json::field("pythonEnclaveSpecification", &T::pythonEnclaveSpecification)
