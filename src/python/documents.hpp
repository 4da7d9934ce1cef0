#pragma once
// Functions that read and write a document themselves, outside any front-end operation: each step
// fails with its own prefix.
#include <string>
#include <string_view>

#include "json/json.hpp"
#include "python/errors.hpp"

namespace zantrel_dav_compiler {

// The document in INPUT; a reader error is raised as "Failed to decode input: " and its debug form.
template <class Document>
Document read_input(std::string_view input) {
    try {
        return Document::from_json(input);
    } catch (const zrc::json::Error& e) {
        throw CompilerPyError("Failed to decode input: " + e.debug());
    }
}

// The JSON of DOCUMENT; a writer error is raised as "Failed to encode WHAT: " and its text.
template <class Document>
std::string write_output(const Document& document, std::string_view what) {
    try {
        return document.to_json();
    } catch (const zrc::json::Error& e) {
        throw CompilerPyError("Failed to encode " + std::string(what) + ": " + e.text());
    }
}

}  // namespace zantrel_dav_compiler
