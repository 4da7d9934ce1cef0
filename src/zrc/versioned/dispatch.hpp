#pragma once
// What a front end does with its family's list of versions (versioned::List): run code for the
// version a document names, refuse documents of versions not built, and read or write documents
// with the compile error of a failure.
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

// Fails with FAMILY's not-built text when VALUE is a one-key object naming a version of VERSIONS
// that is a placeholder: such a document is refused, not taken for one this build does not know.
template <class Versions>
void refuse_not_built(const json::Value& value, std::string_view family) {
    if (value.kind() != json::Value::Kind::object || value.members().size() != 1) return;
    const std::string& key = value.members()[0].key;
    for (std::size_t i = 0; i < Versions::count; ++i) {
        if (Versions::keys[i] != key) continue;
        with_version<Versions>(i, [family]<class V>(std::type_identity<V>, auto) {
            if constexpr (is_not_built<V>) fail_not_built(family, V::key);
        });
    }
}

// Calls F as with_version does, for a version that is built. A placeholder is never reached (no
// document of one reads) and fails with its not-built text all the same.
template <class Versions, class R, class F>
R with_built_version(std::size_t index, F&& f) {
    return with_version<Versions>(index, [&f]<class V>(std::type_identity<V> version, auto I) -> R {
        if constexpr (is_not_built<V>) {
            throw error::CompileError(V::text());
        } else {
            return f(version, I);
        }
    });
}

// Reads the computation member of a room into KNOWN: a computation of VERSIONS, or nothing
// (Unknown) when the member is well-formed JSON but no computation this build reads. A syntax
// error inside the member is the reader's error, where it stands. A computation of a version not
// built is refused with FAMILY's text, not taken for Unknown: writing the room back would lose it.
template <class Versions, class Compute>
void read_known_or_unknown(json::Source& source, std::optional<Compute>& known, std::string_view family) {
    // A computation that reads as one this build knows needs no buffering (a version not built
    // never reads). Anything else is read again as a buffered value, which decides between a
    // refusal, the forms only buffered values take, and Unknown, and fails as before on a text
    // that is no JSON.
    if (source.try_read([&known](json::Source& text) { json_read(text, known.emplace()); })) return;
    json::with_buffered(source, [&known, family](const json::Value& buffered) {
        refuse_not_built<Versions>(buffered, family);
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
