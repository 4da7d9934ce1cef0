#pragma once
// Audience Builder v0: the first computation; its creation payload has 26 members.
#include <string_view>

#include "zrc/ab_media/shared/records.hpp"

namespace zrc::ab_media::data_room {
struct AbMediaDav;
}  // namespace zrc::ab_media::data_room

namespace zrc::ab_media::v0 {

struct V0 {
    static constexpr std::string_view key = "v0";
    static constexpr shared::RecordNames names{"AbMediaComputeV0", "CreateAbMediaV0"};
    using Compute = shared::ComputeOf<V0>;
    using Create = shared::CreateOf<shared::CreateFields, V0>;
};

using AbMediaComputeV0 = V0::Compute;
using CreateAbMediaV0 = V0::Create;

// The room of a creation payload: its features, consumer requirements and v0 computation.
// Throws error::CompileError.
data_room::AbMediaDav create_wrapper(CreateAbMediaV0 create);

}  // namespace zrc::ab_media::v0
