#include <gtest/gtest.h>

#include <string>

#include "text/equal.hpp"

using zrc::text::same_text;

namespace {

// Every length up to three words, equal and differing at each single position: the word loads
// overlap for lengths that are no multiple of a word, and each byte must still count.
TEST(SameText, EveryLengthAndPosition) {
    for (std::size_t n = 0; n <= 24; ++n) {
        std::string a(n, 'a');
        for (std::size_t i = 0; i < n; ++i) a[i] = static_cast<char>('a' + i);
        const std::string b = a;
        EXPECT_TRUE(same_text(a, b)) << n;
        for (std::size_t i = 0; i < n; ++i) {
            std::string c = a;
            c[i] = '#';
            EXPECT_FALSE(same_text(a, c)) << n << " " << i;
        }
        EXPECT_FALSE(same_text(a, a + "x")) << n;
    }
}

// Views into longer texts: only the viewed bytes are compared.
TEST(SameText, ViewsIgnoreTheBytesAround) {
    const std::string text = "node_1\"node_1_leaf";
    EXPECT_TRUE(same_text(std::string_view(text).substr(0, 6), std::string_view(text).substr(7, 6)));
    EXPECT_FALSE(same_text(std::string_view(text).substr(0, 7), std::string_view(text).substr(7, 7)));
}

}  // namespace
