#pragma once
// Audience Builder v3: v2's rooms with the tables validated in one environment for all of them,
// and one more feature at creation; its creation payload is v2's.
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

namespace zrc::ab_media::v3 {

struct V3 {
    static constexpr std::string_view key = "v3";
    static constexpr shared::RecordNames names{"AbMediaComputeV3", "CreateAbMediaV3"};
    using Compute = shared::ComputeOf<V3>;
    using Create = shared::CreateOf<shared::CreateFieldsDropInvalidRows, V3>;
};

using AbMediaComputeV3 = V3::Compute;
using CreateAbMediaV3 = V3::Create;

// The room of a creation payload: its features, consumer requirements and v3 computation.
// Throws error::CompileError.
data_room::AbMediaDav create_wrapper(CreateAbMediaV3 create);

// The data room of a v3 computation. Throws error::CompileError.
media::Room compile(
    const AbMediaComputeV3& compute, const std::vector<std::string>& features,
    const media::compatibility::ConsumerRequirements& consumes);

}  // namespace zrc::ab_media::v3
