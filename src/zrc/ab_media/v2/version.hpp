#pragma once
// Audience Builder v2: rooms whose Python computations run in an environment of the room's own,
// whose tables reach them only through their validation, each table validated in an environment
// of its own; the creation payload adds "enableDropInvalidRows" to v1's.
#include <string>
#include <string_view>
#include <vector>

#include "messages/data_room/data_room.hpp"
#include "zrc/ab_media/shared/records.hpp"
#include "zrc/media/compatibility.hpp"
#include "zrc/media/room.hpp"

namespace zrc::ab_media::data_room {
struct AbMediaDav;
}  // namespace zrc::ab_media::data_room

namespace zrc::ab_media::v2 {

struct V2 {
    static constexpr std::string_view key = "v2";
    static constexpr shared::RecordNames names{"AbMediaComputeV2", "CreateAbMediaV2"};
    using Compute = shared::ComputeOf<V2>;
    using Create = shared::CreateOf<shared::CreateFieldsDropInvalidRows, V2>;
};

using AbMediaComputeV2 = V2::Compute;
using CreateAbMediaV2 = V2::Create;

// The room of a creation payload: its features, consumer requirements and v2 computation.
// Throws error::CompileError.
data_room::AbMediaDav create_wrapper(CreateAbMediaV2 create);

// The data room of a v2 computation. Throws error::CompileError.
media::Room compile(
    const AbMediaComputeV2& compute, const std::vector<std::string>& features,
    const media::compatibility::ConsumerRequirements& consumes);

}  // namespace zrc::ab_media::v2
