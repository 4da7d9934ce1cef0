#pragma once
// The member lists that every media room's requests share, as kinds of a one-key union: each
// under the kind's key, named in errors by the kind's name. Include only where a request schema
// is defined (it needs json/schema.hpp).
#include <string_view>

#include "json/schema.hpp"
#include "zrc/media_insights/request/request.hpp"

namespace zrc::media_insights::request::members {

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
constexpr auto computation(std::string_view key, std::string_view name) {
    return json::struct_variant(key, json::field("dataRoomIdHex", &Computation::dataRoomIdHex),
                                json::field("scopeIdHex", &Computation::scopeIdHex))
        .named(name);
}
// The room to publish: ROOM is the request's member list type, whose dataRoom is the room kind's.
template <class Room>
constexpr auto room(std::string_view key, std::string_view name) {
    return json::struct_variant(key, json::field("dataRoom", &Room::dataRoom),
                                json::field("showOrganizationLogo", &Room::showOrganizationLogo),
                                json::field("requirePassword", &Room::requirePassword))
        .named(name);
}

}  // namespace zrc::media_insights::request::members
