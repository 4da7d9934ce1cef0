// The requests and responses of media insights, lookalike media and Audience Builder rooms. The
// first byte chooses: 0-2 compile a request of one kind (in that order): REQUEST 0xFF USER-AUTH,
// the request's JSON and the serialized user authentication; 3-5 decompile a response of one
// kind: REQUEST 0xFF RESPONSE, the request's JSON and the serialized driver response.
#include "common/input.hpp"
#include "zrc/ab_media/request/request.hpp"
#include "zrc/ab_media/response/response.hpp"
#include "zrc/lookalike_media/request/request.hpp"
#include "zrc/lookalike_media/response/response.hpp"
#include "zrc/media_insights/request/request.hpp"
#include "zrc/media_insights/response/response.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Compile = zrc::wire::Bytes (*)(std::string_view, std::span<const std::uint8_t>);
    using Decompile = std::string (*)(std::string_view, std::span<const std::uint8_t>);
    static constexpr Compile compiles[] = {zrc::media_insights::request::compile_serialized,
                                           zrc::lookalike_media::request::compile_serialized,
                                           zrc::ab_media::request::compile_serialized};
    static constexpr Decompile decompiles[] = {zrc::media_insights::response::decompile_serialized,
                                               zrc::lookalike_media::response::decompile_serialized,
                                               zrc::ab_media::response::decompile_serialized};
    fuzz::Input in(data, size);
    const unsigned op = in.op(6);
    const std::string request = in.text();
    const std::vector<std::uint8_t> bytes = in.rest_bytes();
    fuzz::run([&] {
        if (op < 3) {
            compiles[op](request, bytes);
        } else {
            decompiles[op - 3](request, bytes);
        }
    });
    return 0;
}
