#pragma once
// Reading and writing a whole document as steps of an operation that carries no one prefix: each
// step fails with its own message.
#include <string>
#include <string_view>
#include <utility>

#include "json/json.hpp"
#include "zrc/error/error.hpp"

namespace zrc::operations {

// The document in INPUT; a reader error fails as "Failed to decode input: " and its debug form.
template <class Document>
Document read_input(std::string_view input) {
    try {
        return Document::from_json(input);
    } catch (const json::Error& e) {
        throw error::UnprefixedError("Failed to decode input: " + e.debug());
    }
}

// The JSON that WRITE returns (a text, or its bytes); a writer error fails as "Failed to encode
// WHAT: " and its text.
template <class Write>
auto written_output(Write&& write, std::string_view what) {
    try {
        return std::forward<Write>(write)();
    } catch (const json::Error& e) {
        throw error::UnprefixedError("Failed to encode " + std::string(what) + ": " + e.text());
    }
}

// The JSON of DOCUMENT, failing as written_output says.
template <class Document>
std::string write_output(const Document& document, std::string_view what) {
    return written_output([&document] { return document.to_json(); }, what);
}

}  // namespace zrc::operations
