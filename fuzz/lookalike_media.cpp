// Lookalike media rooms through the module's operations on one TEXT. The first byte chooses:
// 0 compile, 1 create (what is created must read back), 2 features, 3 consumed datasets.
#include "common/input.hpp"
#include "zrc/lookalike_media/data_room/data_room.hpp"

namespace lm = zrc::lookalike_media::data_room;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const unsigned op = in.op(4);
    const std::string text = in.rest_text();
    switch (op) {
        case 0: fuzz::run([&] { lm::compile_lookalike_media_data_room_serialized(text); }); break;
        case 1:
            fuzz::created_reads(lm::create_lookalike_media_data_room_serialized,
                                lm::get_lookalike_media_data_room_features_serialized,
                                lm::compile_lookalike_media_data_room_serialized, text);
            break;
        case 2: fuzz::run([&] { lm::get_lookalike_media_data_room_features_serialized(text); }); break;
        default: fuzz::run([&] { lm::get_lookalike_media_data_room_consumed_datasets_serialized(text); }); break;
    }
    return 0;
}
