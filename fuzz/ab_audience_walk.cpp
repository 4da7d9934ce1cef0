// The three audience operations of the module: the first line is the target id, each further line
// one audience's JSON text. Whatever the references (missing, cyclic, duplicated, reserved) or the
// texts, each operation must end with a result or its error; the payloads written must read back
// and write to the same text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/input.hpp"
#include "zrc/ab_media/audience/payloads.hpp"
#include "zrc/operations/operations.hpp"

namespace ops = zrc::operations;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> lines;
    for (std::size_t end; (end = input.find('\n')) != std::string_view::npos; input.remove_prefix(end + 1)) {
        lines.push_back(input.substr(0, end));
    }
    lines.push_back(input);
    const std::string_view target = lines.front();
    const std::span<const std::string_view> audiences(lines.begin() + 1, lines.end());
    fuzz::run([&] { ops::get_audience_dependencies(target, audiences); });
    fuzz::run([&] { ops::does_audience_depend_on_lookalike_audience(target, audiences); });
    fuzz::run([&] {
        const std::string payloads = ops::get_parameter_payloads(target, audiences);
        namespace au = zrc::ab_media::audience;
        if (zrc::json::to_string(zrc::json::from_str<au::ParameterPayloads>(payloads)) != payloads) {
            fuzz::broken("parameter payloads do not read back");
        }
    });
    return 0;
}
