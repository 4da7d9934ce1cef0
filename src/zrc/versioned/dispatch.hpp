#pragma once
// What a front end does with its family's list of versions (versioned::List): run code for the
// version a document names, and read or write documents with the compile error of a failure.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "json/json.hpp"
#include "json/nesting.hpp"
#include "json/schema.hpp"
#include "zrc/error/convert.hpp"
#include "zrc/error/error.hpp"
#include "zrc/versioned/document.hpp"

namespace zrc::versioned {

// Calls F with the descriptor of the version of VERSIONS at INDEX (a type tag) and the index.
template <class Versions, class F>
decltype(auto) with_version(std::size_t index, F&& f) {
    return with_index<Versions::count>(index, [&](auto I) -> decltype(auto) {
        return f(std::type_identity<typename Versions::template At<I>>{}, I);
    });
}

// Calls F as with_version does, its result as R: versions whose code gives results of different
// types (a room kind's room and its data room) give them as one.
template <class Versions, class R, class F>
R with_version_as(std::size_t index, F&& f) {
    return with_version<Versions>(index, [&f]<class V>(std::type_identity<V> version, auto I) -> R {
        return f(version, I);
    });
}

// Reads the computation member of a room into KNOWN: a computation this build reads, or nothing
// (Unknown) when the member is well-formed JSON but no such computation. A syntax error inside
// the member is the reader's error, where it stands.
template <class Compute>
void read_known_or_unknown(json::Source& source, std::optional<Compute>& known) {
    // A computation that reads as one this build knows needs no buffering. Anything else is read
    // again as a buffered value, which decides between the forms only buffered values take and
    // Unknown, and fails as before on a text that is no JSON.
    if (source.try_read([&known](json::Source& text) { json_read(text, known.emplace()); })) return;
    json::with_buffered(source, [&known](const json::Value& buffered) {
        try {
            known = json::from_value<Compute>(buffered);
        } catch (const json::Error&) {
            known.reset();
        }
    });
}

// The document of TEXT, read under NESTING; a reader error becomes the compile error of its text.
template <class T>
T read_or_throw(std::string_view text, json::Nesting nesting = {}) {
    try {
        return json::from_str<T>(text, nesting);
    } catch (const json::Error& e) {
        throw error::from(e);
    }
}

// The compact JSON of VALUE; a writer error becomes the compile error of its text.
template <class T>
std::string write_or_throw(const T& value) {
    try {
        return json::to_string(value);
    } catch (const json::Error& e) {
        throw error::from(e);
    }
}

}  // namespace zrc::versioned
