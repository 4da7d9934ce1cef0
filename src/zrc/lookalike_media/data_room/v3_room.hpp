#pragma once
// The v3 lookalike room: its feature names, what it consumes, and a computation of its own
// version, {"v3": {"features": [...], "consumes": {...}, "compute": {"v1": {...}}}}, of the
// versions lookalike_media/versions.hpp lists.
// The descriptor of v3 (v3/version.hpp) names these documents; they are defined here, in the
// front end, because they are made of the list of computations.
#include <optional>
#include <string>
#include <vector>

#include "json/json.hpp"
#include "messages/data_room/data_room.hpp"
#include "zrc/feature/requirement.hpp"
#include "zrc/lookalike_media/versions.hpp"
#include "zrc/media/room.hpp"
#include "zrc/versioned/document.hpp"
#include "zrc/versioned/documents_of.hpp"

namespace zrc::lookalike_media::v3::compute {

// A computation of a known version: {"v1": record}.
struct LookalikeMediaDavCompute
    : versioned::Document<ComputeVersions, versioned::ComputeOf, "LookalikeMediaDavCompute"> {
    using Document::Document;
};

// A creation record: {"v1": payload}.
struct CreateLookalikeMediaDavCompute
    : versioned::Document<ComputeVersions, versioned::CreateOf, "CreateLookalikeMediaDavCompute"> {
    using Document::Document;
};

// A computation, or Unknown when the member is well-formed JSON but no computation this build
// reads (its content is dropped); Unknown is written as null.
struct LookalikeMediaDavComputeOrUnknown {
    std::optional<LookalikeMediaDavCompute> known;
    bool operator==(const LookalikeMediaDavComputeOrUnknown&) const = default;
};
ZRC_JSON_TYPE(LookalikeMediaDavComputeOrUnknown);

// The data room of COMPUTE with the room's FEATURES. Throws error::CompileError, for an unknown
// computation too. The requirements reach the compilers, which read none of them.
media::Room compile_data_room_compute(const LookalikeMediaDavComputeOrUnknown& compute,
                                      const std::vector<std::string>& features,
                                      const feature::Requirements& requirements);

}  // namespace zrc::lookalike_media::v3::compute

namespace zrc::lookalike_media::v3 {

struct LookalikeMediaDavWrapper {
    std::vector<std::string> features;
    feature::Requirements consumes;
    compute::LookalikeMediaDavComputeOrUnknown compute;
    bool operator==(const LookalikeMediaDavWrapper&) const = default;
};
ZRC_JSON_TYPE(LookalikeMediaDavWrapper);

}  // namespace zrc::lookalike_media::v3
