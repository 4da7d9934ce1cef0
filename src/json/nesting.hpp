#pragma once
// Documents read under a nesting rule of their own.
#include <string_view>

#include "json/json.hpp"

namespace zrc::json {

// How deeply a document may nest: LEVELS arrays and objects inside one another (one more fails
// with "recursion limit exceeded"); a value skipped unread (an unknown key's) counts against
// them unless SKIPPED_COUNT is false, and then nests without limit. read_document without a
// nesting reads under the default one.
struct Nesting {
    int levels = 127;
    bool skipped_count = true;
};

void read_document(std::string_view text, FunctionRef<void(Source&)> read, Nesting nesting);

template <class T>
T from_str(std::string_view text, Nesting nesting) {
    T value{};
    read_document(text, [&value](Source& s) { json_read(s, value); }, nesting);
    return value;
}

}  // namespace zrc::json
