// Reads arbitrary bytes as one audience twice: through read_audience, which reads an object whose
// kind a scan finds without buffering it, and through the general reader. Both must give the same
// audience, or fail with the same whole error text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "zrc/ab_media/audience/audience.hpp"

namespace au = zrc::ab_media::audience;

namespace {

// The audience read by READ, written back, or the reader's whole error text.
template <class Read>
std::string outcome(Read read) {
    try {
        return zrc::json::to_string(read());
    } catch (const zrc::json::Error& e) {
        return "error " + e.text();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string direct = outcome([&] { return au::read_audience(text); });
    if (direct != outcome([&] { return zrc::json::from_str<au::Audience>(text); })) std::abort();
    return 0;
}
