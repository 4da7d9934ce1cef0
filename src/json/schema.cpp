#include "json/schema.hpp"

#include <cstdint>
#include <cstring>

namespace zrc::json {

namespace {

template <class Word>
bool same_word(const char* a, const char* b) noexcept {
    Word x;
    Word y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x == y;
}

// Equality of two short texts (member and field names) without a library call per compare: whole
// words, the last of them overlapping the one before where the length is no multiple of a word.
// Inlined into each search loop: most compares end at the length.
[[gnu::always_inline]] inline bool same_name(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            if (!same_word<std::uint64_t>(x + i, y + i)) return false;
        }
        return same_word<std::uint64_t>(x + n - 8, y + n - 8);
    }
    if (n >= 4) return same_word<std::uint32_t>(x, y) && same_word<std::uint32_t>(x + n - 4, y + n - 4);
    if (n >= 2) return same_word<std::uint16_t>(x, y) && same_word<std::uint16_t>(x + n - 2, y + n - 2);
    return n == 0 || *x == *y;
}

}  // namespace

std::size_t EnumInfo::find(std::string_view key) const noexcept {
    for (std::size_t i = 0; i < count; ++i) {
        if (same_name(names[i], key)) return i;
    }
    return count;
}

namespace {

Expected describe(const RecordInfo& info) { return Expected{info.prefix, info.owner, info.name}; }

Expected length_text(const RecordInfo& info) {
    Expected e = describe(info);
    e.form = Expected::Form::with_elements;
    e.count = info.count;
    return e;
}

// The field named KEY, tried first at HINT: members mostly come in the record's own order.
std::size_t find_field(const RecordInfo& info, std::string_view key, std::size_t hint) {
    if (hint < info.count && same_name(info.fields[hint].key, key)) return hint;
    for (std::size_t i = 0; i < info.count; ++i) {
        if (same_name(info.fields[i].key, key)) return i;
    }
    return info.count;
}

}  // namespace

void visit_record_seq(SeqAccess& seq, const RecordInfo& info, FieldReader read) {
    for (std::size_t i = 0; i < info.count; ++i) {
        Source* element = seq.next();
        if (element) {
            read(i, *element);
        } else if (!info.fields[i].defaulted) {
            throw invalid_length(i, length_text(info));
        }
    }
}

void visit_record_map(MapAccess& map, const RecordInfo& info, FieldReader read) {
    static_assert(sizeof(std::uint64_t) * 8 * 2 >= 128);
    if (info.count > 128) throw Error("record with more than 128 fields");
    std::uint64_t seen[2] = {0, 0};
    std::string_view key;
    std::size_t next = 0;
    std::size_t found = 0;
    while (map.next_key(key)) {
        const std::size_t i = find_field(info, key, next);
        next = i + 1;
        if (i == info.count) {
            map.value().skip();
            continue;
        }
        const std::uint64_t bit = std::uint64_t{1} << (i % 64);
        if (seen[i / 64] & bit) throw duplicate_field(info.fields[i].key);
        seen[i / 64] |= bit;
        ++found;
        read(i, map.value());
    }
    // Each field is found once at most: as many found as there are fields leaves none missing.
    if (found == info.count) return;
    for (std::size_t i = 0; i < info.count; ++i) {
        if (info.fields[i].required && !(seen[i / 64] & (std::uint64_t{1} << (i % 64)))) {
            throw missing_field(info.fields[i].key);
        }
    }
}

void read_record(Source& source, const RecordInfo& info, FieldReader read) {
    source.read_struct(
        describe(info), [&](SeqAccess& seq) { visit_record_seq(seq, info, read); },
        [&](MapAccess& map) { visit_record_map(map, info, read); });
}

void read_tuple(Source& source, const RecordInfo& info, FieldReader read) {
    source.read_seq(describe(info), [&](SeqAccess& seq) { visit_record_seq(seq, info, read); });
}

void read_record(VariantAccess& access, const RecordInfo& info, FieldReader read) {
    access.record(
        describe(info), [&](SeqAccess& seq) { visit_record_seq(seq, info, read); },
        [&](MapAccess& map) { visit_record_map(map, info, read); });
}

void read_tuple(VariantAccess& access, const RecordInfo& info, FieldReader read) {
    access.tuple(describe(info), [&](SeqAccess& seq) { visit_record_seq(seq, info, read); });
}

void read_adjacent(Source& source, const AdjacentInfo& info, FunctionRef<void(std::size_t, Source*)> read) {
    const Expected wanted{"adjacently tagged enum ", {}, info.members.name};
    source.read_struct(
        wanted,
        [&](SeqAccess& seq) {
            Source* tag = seq.next();
            if (!tag) throw invalid_length(0, wanted);
            const std::size_t member = tag->read_variant_name(info.members);
            Source* content = seq.next();
            if (!content) throw invalid_length(1, wanted);
            read(member, content);
        },
        [&](MapAccess& map) {
            enum class Key { tag, content, none };
            // The next key that is the tag or the content; other members are skipped.
            auto next_relevant = [&] {
                std::string_view key;
                while (map.next_key(key)) {
                    if (key == info.tag) return Key::tag;
                    if (key == info.content) return Key::content;
                    map.value().skip();
                }
                return Key::none;
            };
            auto no_more = [&] {
                switch (next_relevant()) {
                    case Key::tag: throw duplicate_field(info.tag);
                    case Key::content: throw duplicate_field(info.content);
                    case Key::none: return;
                }
            };
            switch (next_relevant()) {
                case Key::tag: {
                    const std::size_t member = map.value().read_variant_name(info.members);
                    switch (next_relevant()) {
                        case Key::tag: throw duplicate_field(info.tag);
                        case Key::content:
                            read(member, &map.value());
                            return no_more();
                        case Key::none:
                            return read(member, nullptr);
                    }
                    return;
                }
                case Key::content: {
                    // The content comes first: held until the tag says how to read it.
                    Value content;
                    map.value().read_value(content);
                    switch (next_relevant()) {
                        case Key::tag: {
                            const std::size_t member = map.value().read_variant_name(info.members);
                            read_buffered(content, [&](Source& s) { read(member, &s); });
                            return no_more();
                        }
                        case Key::content: throw duplicate_field(info.content);
                        case Key::none: throw missing_field(info.tag);
                    }
                    return;
                }
                case Key::none: throw missing_field(info.tag);
            }
        });
}

void with_buffered(Source& source, FunctionRef<void(const Value&)> use) {
    if (const Value* buffered = source.buffered()) return use(*buffered);
    Value value;
    source.read_value(value);
    use(value);
}

void fail_missing_content(std::string_view content) { throw missing_field(content); }

void fail_tagged_newtype(std::string_view owner, std::string_view member) {
    throw Error("cannot serialize tagged newtype variant " + std::string(owner) + "::" + std::string(member) +
                " containing a value other than a record");
}

}  // namespace zrc::json
