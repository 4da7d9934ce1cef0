#pragma once
// Audience Builder v1: v0's rooms with a package and user-list scripts of their own; its creation
// payload is v0's, 26 members.
#include <string_view>

#include "zrc/ab_media/shared/records.hpp"

namespace zrc::ab_media::data_room {
struct AbMediaDav;
}  // namespace zrc::ab_media::data_room

namespace zrc::ab_media::v1 {

struct V1 {
    static constexpr std::string_view key = "v1";
    static constexpr shared::RecordNames names{"AbMediaComputeV1", "CreateAbMediaV1"};
    using Compute = shared::ComputeOf<V1>;
    using Create = shared::CreateOf<shared::CreateFields, V1>;
};

using AbMediaComputeV1 = V1::Compute;
using CreateAbMediaV1 = V1::Create;

// The room of a creation payload: its features, consumer requirements and v1 computation.
// Throws error::CompileError.
data_room::AbMediaDav create_wrapper(CreateAbMediaV1 create);

}  // namespace zrc::ab_media::v1
