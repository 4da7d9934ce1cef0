#pragma once
// Lookalike media rooms for the tests: legacy records and computation records given as members
// (member -> JSON text) over a default one, room documents of a version and features; the
// readers of compiled rooms are the media insights tests' (mi_support.hpp).
#include <string>
#include <string_view>
#include <vector>

#include "mi_support.hpp"
#include "zrc/lookalike_media/data_room/data_room.hpp"

namespace lm_test {

namespace dr = mi_test::dr;
namespace cc = mi_test::cc;
using mi_test::branch;
using mi_test::content;
using mi_test::element;
using mi_test::elements;
using mi_test::error_of;
using mi_test::features_json;
using mi_test::ids;
using mi_test::image;
using mi_test::join;
using mi_test::Members;
using mi_test::mounts;
using mi_test::node;
using mi_test::object;
using mi_test::participants;
using mi_test::permissions;
using mi_test::with;
namespace lm = zrc::lookalike_media::data_room;
using Strings = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

// The legacy record, every switch off.
inline Members legacy_members() {
    Members m = participants();
    for (const char* s : {"enableDownloadByPublisher", "enableDownloadByAdvertiser", "enableDownloadByAgency",
                          "enableOverlapInsights", "enableAuditLogRetrieval", "enableDevComputations"})
        m[s] = "false";
    return m;
}

// A computation record of VERSION ("v0" to "v3").
inline Members compute_members(std::string_view version) {
    Members m = participants();
    if (version != "v0") m["enableDebugMode"] = "false";
    return m;
}

// A legacy document {"vN": record}.
inline std::string legacy_room(std::string_view version, const Members& overrides = {}) {
    return "{\"" + std::string(version) + "\":" + object(with(legacy_members(), overrides)) + "}";
}

// A v3 document whose computation is of VERSION.
inline std::string room(std::string_view version, const Strings& features = {}, const Members& overrides = {}) {
    return R"({"v3":{"features":)" + features_json(features) + R"(,"consumes":{"optional":[],"required":[]},"compute":{")" +
           std::string(version) + "\":" + object(with(compute_members(version), overrides)) + "}}}";
}

inline dr::DataRoom compile(const std::string& document) {
    return lm::compile_lookalike_media_data_room(lm::LookalikeMediaDataRoom::from_json(document));
}

inline std::string compile_error(const std::string& document) {
    return error_of([&] { compile(document); });
}

}  // namespace lm_test
