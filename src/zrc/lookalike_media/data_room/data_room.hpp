#pragma once
// The lookalike media room document, {"v0": record} to {"v2": record} for the legacy rooms and
// {"v3": {"features", "consumes", "compute"}}, and the front end's operations on it: create a room
// from a creation payload, compile it by its version (a v3 room by its computation's), report its
// features, its requirements and the datasets it consumes. The versions hold the compilers.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.hpp"
#include "messages/data_room/data_room.hpp"
#include "zrc/feature/requirement.hpp"
#include "zrc/lookalike_media/data_room/v3_room.hpp"
#include "zrc/lookalike_media/versions.hpp"
#include "zrc/versioned/document.hpp"
#include "zrc/versioned/documents_of.hpp"

namespace zrc::lookalike_media::data_room {

template <class Version>
using RoomOf = typename Version::Room;

// A creation payload: a legacy record, or {"v3": {"v1": creation record}}.
struct CreateLookalikeMediaDataRoom : versioned::Document<Versions, versioned::CreateOf, "CreateLookalikeMediaDataRoom"> {
    using Document::Document;
};

struct LookalikeMediaDataRoom : versioned::Document<Versions, RoomOf, "LookalikeMediaDataRoom">,
                                versioned::JsonText<LookalikeMediaDataRoom> {
    using Document::Document;

    // The room of PAYLOAD: a legacy record as it is; a v3 room with the features, requirements
    // and computation record its creation record makes.
    static LookalikeMediaDataRoom create(CreateLookalikeMediaDataRoom&& payload);

    // A v3 room's feature names as stored; ["GENERATE_INSIGHTS_COMPUTATION"] for a legacy room.
    std::vector<std::string> get_features() const;
    // A v3 room's "consumes"; what the legacy record's matching ids make for a legacy room.
    feature::Requirements get_requirements() const;
    // The names of the DATASET flags of the requirements.
    feature::RequirementList get_consumed_datasets() const;
};

// The requirements of every lookalike room; the v1 to v3 computations also take several matching
// ids.
feature::Requirements consumer_list(format_types::v0::FormatType format,
                                    std::optional<format_types::v0::HashingAlgorithm> hashing,
                                    bool multiple_matching_ids = false);

// ROOM's data room, compiled by its version. Throws error::CompileError.
kelvo_data_room_api::proto::data_room::DataRoom compile_lookalike_media_data_room(const LookalikeMediaDataRoom& room);

// The operations of the Python functions; each throws error::CompileError.
wire::Bytes compile_lookalike_media_data_room_serialized(std::string_view room);
std::string create_lookalike_media_data_room_serialized(std::string_view payload);
std::vector<std::string> get_lookalike_media_data_room_features_serialized(std::string_view room);
std::string get_lookalike_media_data_room_consumed_datasets_serialized(std::string_view room);

}  // namespace zrc::lookalike_media::data_room
