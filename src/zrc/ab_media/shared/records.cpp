#include "zrc/ab_media/shared/records.hpp"

#include "json/schema.hpp"
#include "zrc/media/record_fields.hpp"

namespace zrc::ab_media::shared {

namespace {

// The record of the creation payload's members in a version: "enableDropInvalidRows" only from v2
// on. A missing "modelEvaluation" element ends nothing in the array form: it is left unset and the
// next element is still required.
template <bool WithDropInvalidRows>
constexpr auto create_record() {
    using C = CreateFields;
    const auto record = [](auto... drop_invalid_rows) {
        return json::partial_record<C>(
            {}, ZRC_MEDIA_PARTICIPANTS(C), json::field("dataPartnerEmails", &C::dataPartnerEmails),
            json::field("enableDebugMode", &C::enableDebugMode), json::field("enableInsights", &C::enableInsights),
            json::field("enableLookalikeAudiences", &C::enableLookalikeAudiences),
            json::field("enableRemarketing", &C::enableRemarketing),
            json::field("enableDataPartner", &C::enableDataPartner),
            json::field("enableHideAbsoluteValuesFromInsights", &C::enableHideAbsoluteValuesFromInsights),
            json::field("enableRuleBasedAudiences", &C::enableRuleBasedAudiences), drop_invalid_rows...,
            json::field("modelEvaluation", &C::modelEvaluation, json::defaulted),
            json::field("enableRateLimitingOnPublishDataset", &C::enableRateLimitingOnPublishDataset),
            json::field("rateLimitPublishDataWindowSeconds", &C::rateLimitPublishDataWindowSeconds),
            json::field("rateLimitPublishDataNumPerWindow", &C::rateLimitPublishDataNumPerWindow),
            json::field("enableAdvertiserAudienceDownload", &C::enableAdvertiserAudienceDownload),
            ZRC_MEDIA_ENCLAVES(C), json::field("matchingIdFormat", &C::matchingIdFormat),
            json::field("hashMatchingIdWith", &C::hashMatchingIdWith));
    };
    if constexpr (WithDropInvalidRows) {
        return record(json::field("enableDropInvalidRows", &C::enableDropInvalidRows, json::defaulted));
    } else {
        return record();
    }
}

}  // namespace

template <bool WithDropInvalidRows>
void read_create(json::Source& source, CreateFields& fields, std::string_view name) {
    static constexpr auto record = create_record<WithDropInvalidRows>();
    json::read_schema(source, fields, record, name);
}

template <bool WithDropInvalidRows>
void write_create(json::Writer& writer, const CreateFields& fields) {
    static constexpr auto record = create_record<WithDropInvalidRows>();
    json::write_schema(writer, fields, record);
}

template void read_create<false>(json::Source&, CreateFields&, std::string_view);
template void read_create<true>(json::Source&, CreateFields&, std::string_view);
template void write_create<false>(json::Writer&, const CreateFields&);
template void write_create<true>(json::Writer&, const CreateFields&);

}  // namespace zrc::ab_media::shared
