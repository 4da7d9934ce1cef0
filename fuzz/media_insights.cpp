// Media insights rooms through the module's operations on one TEXT. The first byte chooses:
// 0 compile, 1 create (what is created must read back), 2 features, 3 requirements, 4 upgrade (what
// upgrades must upgrade to itself).
#include "common/input.hpp"
#include "zrc/media_insights/data_room/data_room.hpp"
#include "zrc/operations/operations.hpp"

namespace mi = zrc::media_insights::data_room;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const unsigned op = in.op(5);
    const std::string text = in.rest_text();
    switch (op) {
        case 0: fuzz::run([&] { mi::compile_serialized(text); }); break;
        case 1: fuzz::created_reads(mi::create_serialized, mi::get_features_serialized, mi::compile_serialized, text); break;
        case 2: fuzz::run([&] { mi::get_features_serialized(text); }); break;
        case 3: fuzz::run([&] { mi::get_requirements_serialized(text); }); break;
        default: fuzz::upgrade_to_itself(zrc::operations::upgrade_media_insights_dav_to_latest, text); break;
    }
    return 0;
}
