#pragma once
// UTF-8: strict validation and encoding of one code point.
#include <string>
#include <string_view>

namespace zrc::text {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view s);

// Appends code point C (at most U+10FFFF, no surrogate) encoded as UTF-8.
void append_utf8(std::string& out, char32_t c);

}  // namespace zrc::text
