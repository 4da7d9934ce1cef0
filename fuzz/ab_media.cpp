// Audience Builder rooms through the module's operations on one TEXT. The first byte chooses:
// 0 compile, 1 create (what is created must read back), 2 features, 3 requirements, 4 upgrade (what
// upgrades must upgrade to itself).
#include "common/input.hpp"
#include "zrc/ab_media/data_room/data_room.hpp"
#include "zrc/operations/operations.hpp"

namespace ab = zrc::ab_media::data_room;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const unsigned op = in.op(5);
    const std::string text = in.rest_text();
    switch (op) {
        case 0: fuzz::run([&] { ab::compile_serialized(text); }); break;
        case 1: fuzz::created_reads(ab::create_serialized, ab::get_features_serialized, ab::compile_serialized, text); break;
        case 2: fuzz::run([&] { ab::get_features_serialized(text); }); break;
        case 3: fuzz::run([&] { ab::get_requirements_serialized(text); }); break;
        default: fuzz::upgrade_to_itself(zrc::operations::upgrade_ab_media_dav_to_latest, text); break;
    }
    return 0;
}
