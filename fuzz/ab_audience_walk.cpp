// Reads arbitrary bytes as a target id (the first line) and a JSON array of audiences (the rest),
// then runs the three audience operations on them. Whatever the references (missing, cyclic,
// duplicated, reserved), each operation must end with a result or its error text; the payloads
// must be written and read back as audiences equal to their own.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "zrc/ab_media/audience/payloads.hpp"
#include "zrc/ab_media/audience/walk.hpp"
#include "zrc/error/error.hpp"

namespace au = zrc::ab_media::audience;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    if (newline == std::string_view::npos) return 0;
    const std::string_view target = input.substr(0, newline);
    std::vector<au::Audience> audiences;
    try {
        audiences = zrc::json::from_str<std::vector<au::Audience>>(input.substr(newline + 1));
    } catch (const zrc::json::Error&) {
        return 0;
    }
    try {
        au::get_audience_dependencies(target, audiences, {});
    } catch (const zrc::error::CompileError&) {
    }
    try {
        au::does_audience_depend_on_lookalike_audience(target, audiences);
    } catch (const zrc::error::CompileError&) {
    }
    try {
        const auto payloads = au::get_parameter_payloads(target, audiences);
        if (zrc::json::from_str<au::ParameterPayloads>(zrc::json::to_string(payloads)) != payloads) std::abort();
    } catch (const zrc::error::CompileError&) {
    }
    return 0;
}
