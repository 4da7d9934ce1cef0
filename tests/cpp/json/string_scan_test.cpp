#include <gtest/gtest.h>

#include <string>

#include "json/string_scan.hpp"

namespace zrc::json {
namespace {

std::size_t naive_stop(std::string_view s, std::size_t from) {
    while (from < s.size() && !is_string_stop(static_cast<unsigned char>(s[from]))) ++from;
    return from;
}

// Every stop byte at every position of a word and its neighbours, among plain bytes next to the
// stops' values (where a word-wide comparison would borrow or carry wrongly), found from several
// starting points, agrees with a byte-by-byte scan; lengths past two vectors reach the tail that
// is scanned as the text's last sixteen bytes.
TEST(StringScan, FirstStopMatchesByteByByteScan) {
    const std::string stops = {'\0', '\x01', '\x1f', '"', '\\'};
    const std::string fillers = {' ', '!', '#', '[', ']', '\x7f', '\x80', '\xa2', '\xdc', '\xff'};
    for (char filler : fillers) {
        for (char stop : stops) {
            for (std::size_t length = 0; length <= 40; ++length) {
                for (std::size_t at = 0; at <= length; ++at) {
                    std::string s(length, filler);
                    if (at < length) s[at] = stop;
                    if (at + 2 < length) s[at + 2] = '"';  // a later stop never hides the first
                    for (std::size_t from = 0; from <= length; from += 3) {
                        EXPECT_EQ(find_string_stop(s, from), naive_stop(s, from))
                            << "filler " << int(static_cast<unsigned char>(filler)) << " stop "
                            << int(static_cast<unsigned char>(stop)) << " length " << length << " at " << at;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace zrc::json
