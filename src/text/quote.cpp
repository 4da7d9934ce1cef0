#include "text/quote.hpp"

#include <cstdio>

#include "text/utf8.hpp"

#include "text/unicode_tables.hpp"

namespace zrc::text {
namespace {

// Decodes one UTF-8 character at I (the text is known to be valid UTF-8).
char32_t next(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    char32_t c = b & (0x3F >> extra);
    for (int k = 0; k < extra && i < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return c;
}

void append_escaped(std::string& out, char32_t c, char quote) {
    switch (c) {
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        case '\0': out += "\\0"; return;
        case '\\': out += "\\\\"; return;
        default: break;
    }
    if (c == static_cast<char32_t>(quote)) {
        out += '\\';
        out += quote;
    } else if (is_grapheme_extend(c) || !is_printable(c)) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(c));
        out += buf;
    } else {
        append_utf8(out, c);
    }
}

}  // namespace

void append_debug_quoted(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) append_escaped(out, next(text, i), '"');
    out += '"';
}

std::string debug_quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    append_debug_quoted(out, text);
    return out;
}

std::string char_quoted(char32_t c) {
    std::string out = "'";
    append_escaped(out, c, '\'');
    out += '\'';
    return out;
}

bool is_printable(char32_t c) {
    if (c < 0x7F) return c >= 0x20;
    return c < 0x110000 && !in_not_printable_table(c);
}

bool is_grapheme_extend(char32_t c) { return c >= 0x300 && c < 0x110000 && in_grapheme_extend_table(c); }

}  // namespace zrc::text
