#pragma once
// How a record's fields are found in an object or an array, for the schema's generic path and
// for the text reader, which instantiates it with its own (final) accesses so that the calls per
// member are direct. Internal to the engine.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "json/error.hpp"
#include "json/source.hpp"
#include "text/equal.hpp"

namespace zrc::json::detail {

using text::same_text;

inline Expected describe(const RecordInfo& info) { return Expected{info.prefix, info.owner, info.name}; }

inline Expected length_text(const RecordInfo& info) {
    Expected e = describe(info);
    e.form = Expected::Form::with_elements;
    e.count = info.count;
    return e;
}

// The field named KEY, tried first at HINT: members mostly come in the record's own order.
inline std::size_t find_field(const RecordInfo& info, std::string_view key, std::size_t hint) {
    if (hint < info.count && same_text(info.fields[hint].key, key)) return hint;
    for (std::size_t i = 0; i < info.count; ++i) {
        if (same_text(info.fields[i].key, key)) return i;
    }
    return info.count;
}

// A bit per field of a record (128 at most), in two words that the compiler keeps in registers:
// an array of them would live in memory, stored to at every member found, and each store would
// have the reader's offset and text loaded again.
struct SeenFields {
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    bool has(std::size_t i) const { return ((i < 64 ? low : high) >> (i % 64)) & 1; }
    void add(std::size_t i) {
        const std::uint64_t bit = std::uint64_t{1} << (i % 64);
        low |= i < 64 ? bit : 0;
        high |= i < 64 ? 0 : bit;
    }
    void store(std::uint64_t* out) const {
        if (!out) return;
        out[0] = low;
        out[1] = high;
    }
};

// The record's fields from the elements of an array, in declaration order.
template <class Seq>
void visit_record_seq(Seq& seq, const RecordInfo& info, FieldReader read) {
    SeenFields seen;
    for (std::size_t i = 0; i < info.count; ++i) {
        Source* element = seq.next();
        if (element) {
            seen.add(i);
            read(i, *element);
        } else if (!info.fields[i].defaulted) {
            throw invalid_length(i, length_text(info));
        }
    }
    seen.store(info.seen);
}

// The record's fields from the members of an object: unknown keys skipped, a repeated key
// refused, the first missing required key reported after the object. Inlined into the text
// reader's read_record, which reads every record of a document through it.
template <class Map>
[[gnu::always_inline]] inline void visit_record_map(Map& map, const RecordInfo& info, FieldReader read) {
    if (info.count > 128) throw Error("record with more than 128 fields");
    SeenFields seen;
    std::size_t next = 0;
    std::size_t found = 0;
    // The next member's field (info.count for an unknown key), found by the text reader in place.
    auto next_field = [&map, &info](std::size_t hint, std::size_t& i) {
        if constexpr (requires { map.next_field(info, hint, i); }) {
            return map.next_field(info, hint, i);
        } else {
            std::string_view key;
            if (!map.next_key(key)) return false;
            i = find_field(info, key, hint);
            return true;
        }
    };
    std::size_t field;
    while (next_field(next, field)) {
        next = field + 1;
        if (field == info.count) {
            map.value().skip();
            continue;
        }
        if (seen.has(field)) throw duplicate_field(info.fields[field].key);
        seen.add(field);
        ++found;
        read(field, map.value());
    }
    // Each field is found once at most: as many found as there are fields leaves none missing.
    if (found != info.count) {
        for (std::size_t i = 0; i < info.count; ++i) {
            if (info.fields[i].required && !seen.has(i)) throw missing_field(info.fields[i].key);
        }
    }
    seen.store(info.seen);
}

}  // namespace zrc::json::detail
