#include "zrc/lookalike_media/data_room/v3_room.hpp"

#include "json/schema.hpp"
#include "zrc/error/error.hpp"
#include "zrc/versioned/dispatch.hpp"

namespace zrc::lookalike_media::v3 {

namespace compute {

// Every computation version is built: nothing is refused, and the family's name is never written.
void json_read(json::Source& source, LookalikeMediaDavComputeOrUnknown& value) {
    versioned::read_known_or_unknown(source, value.known);
}

void json_write(json::Writer& writer, const LookalikeMediaDavComputeOrUnknown& value) {
    json_write(writer, value.known);
}

media::Room compile_data_room_compute(const LookalikeMediaDavComputeOrUnknown& compute,
                                      const std::vector<std::string>& features,
                                      const feature::Requirements&) {
    if (!compute.known) {
        throw error::CompileError("Encountered an unknown compute version that is not known to this version of the compiler");
    }
    const LookalikeMediaDavCompute& known = *compute.known;
    return versioned::with_index<ComputeVersions::count>(known.index(), [&](auto I) {
        return ComputeVersions::At<I>::compile(std::get<I>(known), features);
    });
}

}  // namespace compute

ZRC_JSON_DEFINE(LookalikeMediaDavWrapper, json::record("LookalikeMediaDavWrapper",
    json::field("features", &LookalikeMediaDavWrapper::features),
    json::field("consumes", &LookalikeMediaDavWrapper::consumes),
    json::field("compute", &LookalikeMediaDavWrapper::compute)));

}  // namespace zrc::lookalike_media::v3
