#pragma once
// The Audience Builder room document, {"v0": {"features": [...], "consumes": {...}, "compute":
// ...}}, as far as data labs need it: what the room consumes. Its computation is not read yet: any
// well-formed value is taken for an unknown computation (written back as null).
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/json.hpp"
#include "zrc/media_insights/compatibility/compatibility.hpp"

namespace zrc::ab_media::data_room {

struct AbMediaComputeOrUnknown {
    bool operator==(const AbMediaComputeOrUnknown&) const = default;
};
ZRC_JSON_TYPE(AbMediaComputeOrUnknown);

struct AbMediaDavInner {
    std::vector<std::string> features;
    media_insights::compatibility::ConsumerRequirements consumes;
    AbMediaComputeOrUnknown compute;
    bool operator==(const AbMediaDavInner&) const = default;
};
ZRC_JSON_TYPE(AbMediaDavInner);

struct AbMediaDav : std::variant<AbMediaDavInner> {
    using variant::variant;

    const AbMediaDavInner& inner() const { return std::get<0>(*this); }

    // Reads one document; only whitespace may follow it. Throws json::Error.
    static AbMediaDav from_json(std::string_view text);
};
ZRC_JSON_TYPE(AbMediaDav);

}  // namespace zrc::ab_media::data_room
