#include "json/schema.hpp"

#include "json/record_visit.hpp"

namespace zrc::json {

std::size_t EnumInfo::find(std::string_view key) const noexcept {
    for (std::size_t i = 0; i < count; ++i) {
        if (detail::same_text(names[i], key)) return i;
    }
    return count;
}

using detail::describe;

void visit_record_seq(SeqAccess& seq, const RecordInfo& info, FieldReader read) { detail::visit_record_seq(seq, info, read); }

void visit_record_map(MapAccess& map, const RecordInfo& info, FieldReader read) { detail::visit_record_map(map, info, read); }

void Source::read_record(const RecordInfo& info, FieldReader read) {
    read_struct(
        describe(info), [&](SeqAccess& seq) { visit_record_seq(seq, info, read); },
        [&](MapAccess& map) { visit_record_map(map, info, read); });
}

void VariantAccess::record_fields(const RecordInfo& info, FieldReader read) {
    record(
        describe(info), [&](SeqAccess& seq) { visit_record_seq(seq, info, read); },
        [&](MapAccess& map) { visit_record_map(map, info, read); });
}

void Source::read_elements(const Expected& expected, FunctionRef<void(Source&)> read) {
    read_seq(expected, [&](SeqAccess& seq) {
        while (Source* element = seq.next()) read(*element);
    });
}

bool Source::try_read(FunctionRef<void(Source&)>) { return false; }

void read_tuple(Source& source, const RecordInfo& info, FieldReader read) {
    source.read_seq(describe(info), [&](SeqAccess& seq) { visit_record_seq(seq, info, read); });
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
