#include <gtest/gtest.h>

#include "text/quote.hpp"

using zrc::text::char_quoted;
using zrc::text::debug_quoted;

namespace {

TEST(DebugQuoted, ShortEscapesAndQuotes) {
    EXPECT_EQ(debug_quoted(std::string_view("a\"b\\c\n\r\t\0'", 10)), R"("a\"b\\c\n\r\t\0'")");
    EXPECT_EQ(debug_quoted(""), R"("")");
}

// Printable characters stay; non-printable (control, format, separators but the space, private
// use, unassigned) and grapheme-extending ones become \u{hex}.
TEST(DebugQuoted, UnicodeClasses) {
    const struct {
        const char* utf8;
        const char* quoted;
    } cases[] = {
        {"\x01", R"("\u{1}")"},
        {"\x7f", R"("\u{7f}")"},
        {"\xc2\x85", R"("\u{85}")"},
        {"\xc2\xa0", R"("\u{a0}")"},                 // no-break space (Zs)
        {"\xc2\xad", R"("\u{ad}")"},                 // soft hyphen (Cf)
        {"\xcc\x81", R"("\u{301}")"},                // combining acute (grapheme extend)
        {"e\xcc\x81", R"("e\u{301}")"},
        {"\xe2\x80\x8b", R"("\u{200b}")"},           // zero width space (Cf)
        {"\xe2\x80\xa8", R"("\u{2028}")"},           // line separator (Zl)
        {"\xe3\x80\x80", R"("\u{3000}")"},           // ideographic space (Zs)
        {"\xee\x80\x80", R"("\u{e000}")"},           // private use
        {"\xcd\xb8", R"("\u{378}")"},                // unassigned
        {"\xf4\x8f\xbf\xbf", R"("\u{10ffff}")"},     // noncharacter
        {"\xf3\xa0\x80\x81", R"("\u{e0001}")"},      // language tag (Cf)
        {"\xe2\x80\x8d", R"("\u{200d}")"},           // zero width joiner (Cf)
        {" \xc3\xa9\xe4\xb8\x80\xf0\x9f\x98\x80\xf0\xa0\x80\x80", "\" \xc3\xa9\xe4\xb8\x80\xf0\x9f\x98\x80\xf0\xa0\x80\x80\""},
    };
    for (const auto& c : cases) EXPECT_EQ(debug_quoted(c.utf8), c.quoted) << c.quoted;
}

TEST(CharQuoted, SingleQuoteEscapedDoubleQuoteKept) {
    EXPECT_EQ(char_quoted(U'g'), "'g'");
    EXPECT_EQ(char_quoted(U'\''), R"('\'')");
    EXPECT_EQ(char_quoted(U'"'), R"('"')");
    EXPECT_EQ(char_quoted(U'\\'), R"('\\')");
    EXPECT_EQ(char_quoted(U'\n'), R"('\n')");
    EXPECT_EQ(char_quoted(U'\0'), R"('\0')");
    EXPECT_EQ(char_quoted(0xC3), "'\xc3\x83'");
    EXPECT_EQ(char_quoted(0x85), R"('\u{85}')");
    EXPECT_EQ(char_quoted(0x301), R"('\u{301}')");
}

}  // namespace
