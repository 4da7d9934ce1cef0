#pragma once
// Quoted forms of text used in error messages and diagnostic forms.
#include <string>
#include <string_view>

namespace zrc::text {

// TEXT (UTF-8) between double quotes: '"' and '\' get a backslash; line feed, carriage return,
// tab and NUL become \n \r \t \0; other non-printable or grapheme-extending characters become
// \u{hex}; everything else, the single quote included, is unchanged.
std::string debug_quoted(std::string_view text);
void append_debug_quoted(std::string& out, std::string_view text);

// One character between single quotes, with the same escapes as above but for the single quote
// (escaped) and the double quote (unchanged).
std::string char_quoted(char32_t c);

// Whether C is printed as is in the quoted forms above.
bool is_printable(char32_t c);
bool is_grapheme_extend(char32_t c);

}  // namespace zrc::text
