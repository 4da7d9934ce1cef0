#pragma once
// Audience Builder rooms for the front end's tests: creation payloads and computation records
// given as members (member -> JSON text) over default ones, and room documents of a version.
#include <string>
#include <string_view>
#include <vector>

#include "mi_support.hpp"
#include "zrc/ab_media/data_room/data_room.hpp"

namespace ab_front_test {

using mi_test::error_of;
using mi_test::features_json;
using mi_test::Members;
using mi_test::object;
using mi_test::with;
namespace dr = kelvo_data_room_api::proto::data_room;
namespace ab = zrc::ab_media::data_room;
using Strings = std::vector<std::string>;

// The twelve required members of a computation record.
inline Members compute_members() { return mi_test::participants(); }

// The nineteen required members of a v0 or v1 creation payload, every switch off.
inline Members create_members() {
    Members m = compute_members();
    m["matchingIdFormat"] = R"("STRING")";
    for (const char* s : {"enableDebugMode", "enableInsights", "enableLookalikeAudiences", "enableRemarketing",
                          "enableDataPartner", "enableHideAbsoluteValuesFromInsights", "enableRuleBasedAudiences"}) {
        m[s] = "false";
    }
    return m;
}

// The room document of VERSION's computation: the default record with OVERRIDES (an empty text
// removes a member).
inline std::string room(std::string_view version, const Strings& features = {}, const Members& overrides = {}) {
    return R"({"v0":{"features":)" + features_json(features) +
           R"(,"consumes":{"optional":[],"required":null},"compute":{")" + std::string(version) + "\":" +
           object(with(compute_members(), overrides)) + "}}}";
}

// A room document whose computation is unknown.
inline std::string document_with_unknown() {
    return R"({"v0":{"features":[],"consumes":{"optional":[],"required":null},"compute":null}})";
}

}  // namespace ab_front_test
