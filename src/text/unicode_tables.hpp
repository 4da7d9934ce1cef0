#pragma once
// Generated Unicode tables (tools/gen_unicode_tables.py).

namespace zrc::text {

// Characters of the general categories Cc, Cf, Cs, Co, Cn, Zl, Zp and Zs, but the space.
bool in_not_printable_table(char32_t c);
// Characters with the Grapheme_Extend property.
bool in_grapheme_extend_table(char32_t c);

}  // namespace zrc::text
