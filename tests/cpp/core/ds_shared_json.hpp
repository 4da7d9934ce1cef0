#pragma once
// Helpers for the JSON cases of the shared data science records.
#include <string>
#include <string_view>

#include "json/json.hpp"

namespace ds_shared_test {

// TEXT read as T and written back, or "error: " and the reader's message.
template <class T>
std::string rewrite(std::string_view text) {
    try {
        return zrc::json::to_string(zrc::json::from_str<T>(text));
    } catch (const zrc::json::Error& e) {
        return "error: " + e.message();
    }
}

// The whole text of the error of reading TEXT as T, its position included, or "no error".
template <class T>
std::string error_text(std::string_view text) {
    try {
        zrc::json::from_str<T>(text);
        return "no error";
    } catch (const zrc::json::Error& e) {
        return e.text();
    }
}

// A case of a reader: the input and what rewrite() gives for it.
struct Case {
    std::string_view input;
    std::string_view expected;
};

// The same for inputs built from pieces, which the case owns.
struct OwnedCase {
    std::string input;
    std::string expected;
};

// A node "n" named "N" whose computation kind TAG has the JSON RECORD (node models V6 and V9).
inline std::string computation_node(const std::string& tag, const std::string& record) {
    return R"({"id":"n","name":"N","kind":{"computation":{"kind":{")" + tag + R"(":)" + record + "}}}}";
}

}  // namespace ds_shared_test
