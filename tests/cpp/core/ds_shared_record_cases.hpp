#pragma once
// Table-driven reader and writer cases of the shared data science records.
#include <gtest/gtest.h>

#include <string_view>

#include "core/ds_shared_json.hpp"

namespace ds_shared_test {

// Each case's input read as T and written back gives its expected text; a written form must also
// read back as itself, so the high-level document a room is verified against stays readable.
template <class T, class Cases>
void check_cases(const Cases& cases) {
    for (const auto& c : cases) {
        const std::string_view expected = c.expected;
        EXPECT_EQ(rewrite<T>(c.input), expected) << c.input;
        if (!expected.starts_with("error: ")) {
            EXPECT_EQ(rewrite<T>(expected), expected) << "written form reread";
        }
    }
}

}  // namespace ds_shared_test
