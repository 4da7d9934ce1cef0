#include "zrc/lookalike_media/v3/room.hpp"

#include "json/schema.hpp"
#include "zrc/error/error.hpp"

namespace zrc::lookalike_media::v3 {

namespace compute {

void json_read(json::Source& source, LookalikeMediaDavComputeOrUnknown& value) {
    // A syntax error inside the member is the reader's error: only well-formed JSON that is no
    // computation of a known version becomes Unknown.
    json::with_buffered(source, [&value](const json::Value& buffered) {
        try {
            value.known = json::from_value<LookalikeMediaDavCompute>(buffered);
        } catch (const json::Error&) {
            value.known.reset();
        }
    });
}

void json_write(json::Writer& writer, const LookalikeMediaDavComputeOrUnknown& value) {
    json_write(writer, value.known);
}

kelvo_data_room_api::proto::data_room::DataRoom compile_data_room_compute(const LookalikeMediaDavComputeOrUnknown& compute,
                                                                         const std::vector<std::string>& features,
                                                                         const feature::Requirements&) {
    if (!compute.known) {
        throw error::CompileError("Encountered an unknown compute version that is not known to this version of the compiler");
    }
    const LookalikeMediaDavCompute& known = *compute.known;
    return versioned::with_index<Versions::count>(known.index(), [&](auto I) {
        const auto& record = std::get<I>(known);
        shared::Input input{shared::view(record)};
        if constexpr (requires { record.enableDebugMode; }) input.enableDebugMode = record.enableDebugMode;
        return shared::compile(input, features, Versions::At<I>::graph);
    });
}

}  // namespace compute

ZRC_JSON_DEFINE(LookalikeMediaDavWrapper, json::record("LookalikeMediaDavWrapper",
    json::field("features", &LookalikeMediaDavWrapper::features),
    json::field("consumes", &LookalikeMediaDavWrapper::consumes),
    json::field("compute", &LookalikeMediaDavWrapper::compute)));

}  // namespace zrc::lookalike_media::v3
