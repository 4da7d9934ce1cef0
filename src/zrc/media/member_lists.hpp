#pragma once
// The member lists of the request kinds every media room has (media insights, lookalike media
// and Audience Builder), as union members of a request: each under the kind's key, named in
// errors by the key capitalised. Included by the request readers' .cpp only (it instantiates schemas).
#include <string_view>

#include "json/schema.hpp"
#include "zrc/media/request.hpp"

namespace zrc::media::request {

// PUBLISH is the room kind's publishing record: its room document and the two settings.
template <class Publish>
constexpr auto room(std::string_view key, std::string_view name) {
    return json::struct_variant(key, json::field("dataRoom", &Publish::dataRoom),
                                json::field("showOrganizationLogo", &Publish::showOrganizationLogo),
                                json::field("requirePassword", &Publish::requirePassword))
        .named(name);
}
constexpr auto room_id(std::string_view key, std::string_view name) {
    return json::struct_variant(key, json::field("dataRoomIdHex", &DataRoomId::dataRoomIdHex)).named(name);
}
constexpr auto dataset(std::string_view key, std::string_view name) {
    return json::struct_variant(key, json::field("dataRoomIdHex", &Dataset::dataRoomIdHex),
                                json::field("datasetHashHex", &Dataset::datasetHashHex),
                                json::field("encryptionKeyHex", &Dataset::encryptionKeyHex),
                                json::field("scopeIdHex", &Dataset::scopeIdHex))
        .named(name);
}
// R is the room kind's audience request (AudienceRequest).
template <class R>
constexpr auto audience(std::string_view key, std::string_view name) {
    return json::struct_variant(key, json::field("dataRoomIdHex", &R::dataRoomIdHex),
                                json::field("scopeIdHex", &R::scopeIdHex),
                                json::field("requestedAudience", &R::requestedAudience))
        .named(name);
}
constexpr auto computation(std::string_view key, std::string_view name) {
    return json::struct_variant(key, json::field("dataRoomIdHex", &Computation::dataRoomIdHex),
                                json::field("scopeIdHex", &Computation::scopeIdHex))
        .named(name);
}

}  // namespace zrc::media::request
