#pragma once
// The JSON engine's entry points.
//
// A type takes part by declaring its reader and writer next to it (found by argument-dependent
// lookup) and defining them in the .cpp that owns it, from a schema (json/schema.hpp):
//
//     // header                              // .cpp
//     struct Script { ... };                 ZRC_JSON_DEFINE(Script, json::record("Script", ...));
//     ZRC_JSON_TYPE(Script);
//
// Then, anywhere:
//     T json::from_str<T>(text)        reads one document (only whitespace may follow); throws json::Error
//     T json::from_value<T>(value)     reads from a buffered value; throws json::Error
//     std::string json::to_string(v)   writes compact JSON; throws json::Error where a writer fails
//     json::to_bytes(v)                the same text as a byte vector
//
// A reader sets the whole value it is given, whatever it held before (a record's reader gives the
// members its text leaves out their defaults).
//
// Built in: bool, the fixed-width integers, float, double, std::string, json::Value,
// std::optional, std::vector, std::unique_ptr, and std::map with text keys.
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/error.hpp"
#include "json/source.hpp"
#include "json/value.hpp"
#include "json/writer.hpp"

#define ZRC_JSON_TYPE(T)                                           \
    void json_read(::zrc::json::Source& source, T& value);         \
    void json_write(::zrc::json::Writer& writer, const T& value)

// The fields of records that differ only by the name reader errors call them (the same record in
// several schema versions): read with the name given, defined once with ZRC_JSON_DEFINE_FIELDS.
// Each record is then json::Named<T, Owner, &Names::member> (below).
#define ZRC_JSON_FIELDS_TYPE(T)                                                          \
    void json_read(::zrc::json::Source& source, T& value, ::std::string_view name);     \
    void json_write(::zrc::json::Writer& writer, const T& value)

namespace zrc::json {

// ---- built-in types ---------------------------------------------------------------------------

inline void json_read(Source& s, bool& v) { v = s.read_bool(); }
inline void json_read(Source& s, std::string& v) { s.read_string(v); }
inline void json_read(Source& s, double& v) { v = s.read_f64(); }
inline void json_read(Source& s, float& v) { v = s.read_f32(); }
inline void json_read(Source& s, std::uint8_t& v) { v = static_cast<std::uint8_t>(s.read_unsigned(0xFF, "u8")); }
inline void json_read(Source& s, std::uint16_t& v) { v = static_cast<std::uint16_t>(s.read_unsigned(0xFFFF, "u16")); }
inline void json_read(Source& s, std::uint32_t& v) { v = static_cast<std::uint32_t>(s.read_unsigned(0xFFFFFFFF, "u32")); }
inline void json_read(Source& s, std::uint64_t& v) { v = s.read_unsigned(std::numeric_limits<std::uint64_t>::max(), "u64"); }
inline void json_read(Source& s, std::int8_t& v) { v = static_cast<std::int8_t>(s.read_signed(-0x80, 0x7F, "i8")); }
inline void json_read(Source& s, std::int16_t& v) { v = static_cast<std::int16_t>(s.read_signed(-0x8000, 0x7FFF, "i16")); }
inline void json_read(Source& s, std::int32_t& v) {
    v = static_cast<std::int32_t>(s.read_signed(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), "i32"));
}
inline void json_read(Source& s, std::int64_t& v) {
    v = s.read_signed(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), "i64");
}
inline void json_read(Source& s, Value& v) { s.read_value(v); }

inline void json_write(Writer& w, bool v) { w.boolean(v); }
inline void json_write(Writer& w, const std::string& v) { w.string(v); }
inline void json_write(Writer& w, double v) { w.f64(v); }
inline void json_write(Writer& w, float v) { w.f32(v); }
inline void json_write(Writer& w, std::uint8_t v) { w.unsigned_int(v); }
inline void json_write(Writer& w, std::uint16_t v) { w.unsigned_int(v); }
inline void json_write(Writer& w, std::uint32_t v) { w.unsigned_int(v); }
inline void json_write(Writer& w, std::uint64_t v) { w.unsigned_int(v); }
inline void json_write(Writer& w, std::int8_t v) { w.signed_int(v); }
inline void json_write(Writer& w, std::int16_t v) { w.signed_int(v); }
inline void json_write(Writer& w, std::int32_t v) { w.signed_int(v); }
inline void json_write(Writer& w, std::int64_t v) { w.signed_int(v); }
inline void json_write(Writer& w, const Value& v) { w.value(v); }

template <class T> void json_read(Source& s, std::optional<T>& v);
template <class T> void json_read(Source& s, std::vector<T>& v);
template <class T> void json_read(Source& s, std::unique_ptr<T>& v);
template <class T> void json_read(Source& s, std::map<std::string, T, std::less<>>& v);
template <class T> void json_read(Source& s, std::map<std::string, T>& v);
template <class T> void json_write(Writer& w, const std::optional<T>& v);
template <class T> void json_write(Writer& w, const std::vector<T>& v);
template <class T> void json_write(Writer& w, const std::unique_ptr<T>& v);
template <class T> void json_write(Writer& w, const std::map<std::string, T, std::less<>>& v);
template <class T> void json_write(Writer& w, const std::map<std::string, T>& v);

template <class T>
void json_read(Source& s, std::optional<T>& v) {
    if (s.read_none()) {
        v.reset();
    } else {
        json_read(s, v.emplace());
    }
}

template <class T>
void json_read(Source& s, std::unique_ptr<T>& v) {
    auto p = std::make_unique<T>();
    json_read(s, *p);
    v = std::move(p);
}

template <class T>
void json_read(Source& s, std::vector<T>& v) {
    v.clear();
    s.read_elements(expected("a sequence"), [&v](Source& element) {
        // Room for a few elements at the first: most lists are short, and growing one element
        // at a time allocates and moves at each of the first doublings.
        if (v.capacity() == 0) v.reserve(4);
        json_read(element, v.emplace_back());
    });
}

namespace detail {
template <class Map>
void read_map(Source& s, Map& v) {
    v.clear();
    s.read_map(expected("a map"), [&v](MapAccess& map) {
        std::string_view key;
        while (map.next_key(key)) {
            std::string k(key);
            json_read(map.value(), v.insert_or_assign(std::move(k), typename Map::mapped_type{}).first->second);
        }
    });
}
template <class Map>
void write_map(Writer& w, const Map& v) {
    w.begin_object();
    for (const auto& [k, x] : v) {
        w.key(k);
        json_write(w, x);
    }
    w.end_object();
}
}  // namespace detail

template <class T>
void json_read(Source& s, std::map<std::string, T, std::less<>>& v) { detail::read_map(s, v); }
template <class T>
void json_read(Source& s, std::map<std::string, T>& v) { detail::read_map(s, v); }

template <class T>
void json_write(Writer& w, const std::optional<T>& v) {
    if (v) {
        json_write(w, *v);
    } else {
        w.null();
    }
}

template <class T>
void json_write(Writer& w, const std::unique_ptr<T>& v) {
    if (v) {
        json_write(w, *v);
    } else {
        w.null();
    }
}

template <class T>
void json_write(Writer& w, const std::vector<T>& v) {
    w.begin_array();
    for (const auto& x : v) {
        w.element();
        json_write(w, x);
    }
    w.end_array();
}

template <class T>
void json_write(Writer& w, const std::map<std::string, T, std::less<>>& v) { detail::write_map(w, v); }
template <class T>
void json_write(Writer& w, const std::map<std::string, T>& v) { detail::write_map(w, v); }

// ---- records named by their owner -------------------------------------------------------------

// The record FIELDS (declared with ZRC_JSON_FIELDS_TYPE) as OWNER has it: its reader's errors call
// it `Owner::names.*Name`. Distinct owners make distinct types.
template <class Fields, class Owner, auto Name>
struct Named : Fields {
    bool operator==(const Named&) const = default;

    friend void json_read(Source& source, Named& value) {
        json_read(source, static_cast<Fields&>(value), Owner::names.*Name);
    }
    friend void json_write(Writer& writer, const Named& value) { json_write(writer, static_cast<const Fields&>(value)); }
};

// ---- documents --------------------------------------------------------------------------------

// Reads one value from TEXT with READ, then requires that only whitespace follows.
void read_document(std::string_view text, FunctionRef<void(Source&)> read);
// Reads from a buffered value with READ.
void read_buffered(const Value& value, FunctionRef<void(Source&)> read);

template <class T>
T from_str(std::string_view text) {
    T value{};
    read_document(text, [&value](Source& s) { json_read(s, value); });
    return value;
}

template <class T>
T from_value(const Value& buffered) {
    T value{};
    read_buffered(buffered, [&value](Source& s) { json_read(s, value); });
    return value;
}

namespace detail {
// A document is written into room for the last one of its type this thread wrote and an eighth
// more: documents written one after another are alike, and one that fits is written in one piece.
// TAKE hands over (or reads) the text of the writer.
template <class T, class Take>
decltype(auto) write_document(const T& value, Take take) {
    thread_local std::size_t last = 0;
    ThreadWriter w(last + last / 8);
    json_write(*w, value);
    last = w->size();
    return take(*w);
}
}  // namespace detail

// Writes VALUE and calls USE with its text, returning what USE returns: for a caller that only
// reads the text, a short document is read where it was written, without a copy of its own. USE
// must not keep the text.
template <class T, class Use>
decltype(auto) with_text(const T& value, Use&& use) {
    return detail::write_document(value, [&use](Writer& w) -> decltype(auto) { return w.use_text(use); });
}

template <class T>
std::string to_string(const T& value) {
    return detail::write_document(value, [](Writer& w) { return w.take(); });
}

// The same text as bytes: one copy of it fewer than bytes of to_string() (none for a long text
// written in one piece).
template <class T>
memory::Bytes to_bytes(const T& value) {
    return detail::write_document(value, [](Writer& w) { return w.take_bytes(); });
}

}  // namespace zrc::json
