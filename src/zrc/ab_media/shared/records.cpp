#include "zrc/ab_media/shared/records.hpp"

#include "json/schema.hpp"

namespace zrc::ab_media::shared {

// The members before and after "enableDropInvalidRows", the one member the two creation forms do
// not share. A missing "modelEvaluation" element ends nothing in the array form: it is left unset
// and the next element is still required.
#define ZRC_AB_CREATE_HEAD(T)                                                \
    json::field("id", &T::id),                                               \
    json::field("name", &T::name),                                           \
    json::field("mainPublisherEmail", &T::mainPublisherEmail),               \
    json::field("mainAdvertiserEmail", &T::mainAdvertiserEmail),             \
    json::field("publisherEmails", &T::publisherEmails),                     \
    json::field("advertiserEmails", &T::advertiserEmails),                   \
    json::field("observerEmails", &T::observerEmails),                       \
    json::field("agencyEmails", &T::agencyEmails),                           \
    json::field("dataPartnerEmails", &T::dataPartnerEmails),                 \
    json::field("enableDebugMode", &T::enableDebugMode),                     \
    json::field("enableInsights", &T::enableInsights),                       \
    json::field("enableLookalikeAudiences", &T::enableLookalikeAudiences),   \
    json::field("enableRemarketing", &T::enableRemarketing),                 \
    json::field("enableDataPartner", &T::enableDataPartner),                 \
    json::field("enableHideAbsoluteValuesFromInsights", &T::enableHideAbsoluteValuesFromInsights), \
    json::field("enableRuleBasedAudiences", &T::enableRuleBasedAudiences)
#define ZRC_AB_CREATE_TAIL(T)                                                                     \
    json::field("modelEvaluation", &T::modelEvaluation, json::defaulted),                         \
    json::field("enableRateLimitingOnPublishDataset", &T::enableRateLimitingOnPublishDataset),    \
    json::field("rateLimitPublishDataWindowSeconds", &T::rateLimitPublishDataWindowSeconds),      \
    json::field("rateLimitPublishDataNumPerWindow", &T::rateLimitPublishDataNumPerWindow),        \
    json::field("enableAdvertiserAudienceDownload", &T::enableAdvertiserAudienceDownload),        \
    json::field("authenticationRootCertificatePem", &T::authenticationRootCertificatePem),        \
    json::field("driverEnclaveSpecification", &T::driverEnclaveSpecification),                    \
    json::field("pythonEnclaveSpecification", &T::pythonEnclaveSpecification),                    \
    json::field("matchingIdFormat", &T::matchingIdFormat),                                        \
    json::field("hashMatchingIdWith", &T::hashMatchingIdWith)

ZRC_JSON_DEFINE_FIELDS(CreateFields, json::record("",
    ZRC_AB_CREATE_HEAD(CreateFields),
    ZRC_AB_CREATE_TAIL(CreateFields)));

ZRC_JSON_DEFINE_FIELDS(CreateFieldsDropInvalidRows, json::record("",
    ZRC_AB_CREATE_HEAD(CreateFieldsDropInvalidRows),
    json::field("enableDropInvalidRows", &CreateFieldsDropInvalidRows::enableDropInvalidRows, json::defaulted),
    ZRC_AB_CREATE_TAIL(CreateFieldsDropInvalidRows)));

#undef ZRC_AB_CREATE_HEAD
#undef ZRC_AB_CREATE_TAIL

}  // namespace zrc::ab_media::shared
