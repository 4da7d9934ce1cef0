#include "zrc/ab_media/data_room/data_room.hpp"

#include "json/schema.hpp"

namespace zrc::ab_media::data_room {

// A syntax error inside the member is the reader's error; well-formed JSON is kept as unknown.
void json_read(json::Source& source, AbMediaComputeOrUnknown&) {
    json::with_buffered(source, [](const json::Value&) {});
}

void json_write(json::Writer& writer, const AbMediaComputeOrUnknown&) { writer.null(); }

ZRC_JSON_DEFINE(AbMediaDavInner, json::record("AbMediaDavInner",
    json::field("features", &AbMediaDavInner::features),
    json::field("consumes", &AbMediaDavInner::consumes),
    json::field("compute", &AbMediaDavInner::compute)));

ZRC_JSON_DEFINE(AbMediaDav, json::one_key_union("AbMediaDav", json::newtype("v0")));

AbMediaDav AbMediaDav::from_json(std::string_view text) { return json::from_str<AbMediaDav>(text); }

}  // namespace zrc::ab_media::data_room
