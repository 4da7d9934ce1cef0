#pragma once
// Small documents of the versions before v9 (v4 to v8): the configuration of the v9 room fixtures
// cut to a version's members, and rooms built from it.
#include <string>
#include <string_view>

#include "core/ds_v9_room_fixtures.hpp"

namespace ds_old_test {

using ds_room_test::Config;

inline constexpr std::string_view versions[] = {"v4", "v5", "v6", "v7", "v8"};

// The first switch VERSION lacks, of those later versions added (none for v8).
inline std::string_view first_missing_switch(std::string_view version) {
    if (version == "v4") return "enableAllowEmptyFilesInValidation";
    if (version == "v5") return "enableAirlock";
    if (version == "v8") return {};
    return "enableForceSparkValidation";
}

// CONFIG's JSON with the members of VERSION alone.
inline std::string configuration(std::string_view version, const Config& config) {
    std::string json = config.json();
    const auto missing = first_missing_switch(version);
    if (missing.empty()) return json;
    return json.substr(0, json.find(",\"" + std::string(missing) + "\"")) + "}";
}

inline std::string static_room_of(std::string_view version, const Config& config) {
    return R"({")" + std::string(version) + R"(":{"static":)" + configuration(version, config) + "}}";
}

inline std::string interactive_room_of(std::string_view version, const Config& config, std::string_view commits = "[]",
                                    bool automerge = false) {
    return R"({")" + std::string(version) + R"(":{"interactive":{"initialConfiguration":)" + configuration(version, config) +
           R"(,"commits":)" + std::string(commits) + R"(,"enableAutomergeFeature":)" + (automerge ? "true" : "false") +
           "}}}";
}

}  // namespace ds_old_test
