// Data labs through the module's operations. The first byte chooses:
//   0 compile (TEXT), 1 create (TEXT; what is created must read back), 2 features (TEXT)
//   3 update of the enclave specifications (DATA LAB 0xFF DRIVER 0xFF PYTHON 0xFF CERTIFICATE)
//   4, 5, 6 compatibility with a lookalike media, media insights, Audience Builder room
//     (DATA LAB 0xFF ROOM)
//   7 the lookalike media node of a data type (TEXT)
#include "common/input.hpp"
#include "zrc/data_lab/data_room/data_lab.hpp"
#include "zrc/operations/operations.hpp"

namespace dl = zrc::data_lab::data_room;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const unsigned op = in.op(8);
    switch (op) {
        case 0: fuzz::run([&, text = in.rest_text()] { dl::compile_data_lab_serialized(text); }); break;
        case 1:
            fuzz::created_reads(dl::create_data_lab_serialized, dl::get_data_lab_features_serialized,
                                dl::compile_data_lab_serialized, in.rest_text());
            break;
        case 2: fuzz::run([&, text = in.rest_text()] { dl::get_data_lab_features_serialized(text); }); break;
        case 3: {
            const std::string lab = in.text(), driver = in.text(), python = in.text(), pem = in.rest_text();
            fuzz::run([&] { dl::update_enclave_specifications_serialized(lab, driver, python, pem); });
            break;
        }
        case 4:
        case 5:
        case 6: {
            using Check = bool (*)(std::string_view, std::string_view);
            namespace ops = zrc::operations;
            static constexpr Check checks[] = {ops::is_data_lab_compatible_with_lookalike_media_dav_serialized,
                                               ops::is_data_lab_compatible_with_media_insights_dav_serialized,
                                               ops::is_data_lab_compatible_with_ab_media_dav_serialized};
            const std::string lab = in.text(), room = in.rest_text();
            fuzz::run([&] { checks[op - 4](lab, room); });
            break;
        }
        default:
            zrc::operations::get_lookalike_media_node_names_from_data_lab_data_type(in.rest_text());
            break;
    }
    return 0;
}
