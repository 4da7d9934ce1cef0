#pragma once
// Schemas: how a record or a union reads and writes, declared once in the .cpp that owns the type.
// Include this header only there; other files see the ZRC_JSON_TYPE declarations (json/json.hpp).
//
//   ZRC_JSON_DEFINE(Participant, json::record("Participant",
//       json::field("user", &Participant::user),
//       json::field("permissions", &Participant::permissions)));
//
// Records (json::record; json::record<C>("Name") for a record without fields; every member of
// the struct must have its field, json::partial_record for a struct whose versions read subsets):
//   json::field(key, &C::m)                  required; a std::optional member may be missing or null
//                                            (then absent) and is written as null when absent
//   json::field(key, &C::m, json::skip_none) a std::optional member left out of the output when absent
//   json::field(key, &C::m, json::defaulted) a missing key (or array element) keeps the member's
//                                            default initializer
// The fields must cover every member of C (checked when the schema is built; see json/members.hpp),
// and likewise the fields of a tuple or struct member of a union cover its alternative.
// A record reads from an object (keys in any order, unknown keys skipped, a repeated key refused,
// the first missing required key reported after the object) or from an array of its values in
// declaration order; it writes an object, keys in declaration order.
//
// A union is a type derived from std::variant (struct U : std::variant<A, B> { using variant::variant; })
// whose alternatives are its members, in declaration order:
//   json::one_key_union(name, members...)           {"member": content}; "member" for a unit member
//   json::tagged_union(tag, name, members...)       {"tag": "member", ...the member's fields}
//   json::adjacent_union(tag, content, name, ...)   {"tag": "member", "content": content}
//   json::untagged_union(name, members...)          the first member that reads the buffered value
// Members:
//   json::unit("a")                                  no content (an empty alternative, e.g. std::monostate)
//   json::newtype("a")                               the alternative's own reader and writer
//   json::tuple_variant("a", &T::x, ...)             an array of the alternative's members ({"a":[]} for none)
//   json::struct_variant("a", json::field(...), ...) an object of the alternative's members ({"a":{}} for none)
//   member.named("A")                                the member keeps its key "a" in JSON but is called "A"
//                                                    in error texts ("tuple variant U::A"), for a member
//                                                    whose type is named apart from its key
// Plain enumerations are C++ enums numbered from 0:
//   json::enumeration(name, "A", "B", ...)           written as the name; read from "A" or {"A": null}
// A value kept only when understood:
//   json::if_known(&C::m)                    C holds one std::optional<T> m: any value is read (a
//                                            buffered value), kept as T when it reads as T, otherwise
//                                            absent; absent is written as null
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "json/json.hpp"
#include "json/members.hpp"

// Defines the reader and writer declared by ZRC_JSON_TYPE(T) from the schema given.
#define ZRC_JSON_DEFINE(T, ...)                                                                  \
    [[maybe_unused]] static constexpr auto zrc_json_schema_of(const T*) { return __VA_ARGS__; } \
    [[maybe_unused]] void json_read(::zrc::json::Source& source, T& value) {                     \
        static constexpr auto schema = zrc_json_schema_of(static_cast<const T*>(nullptr));      \
        ::zrc::json::read_schema(source, value, schema);                                         \
    }                                                                                            \
    [[maybe_unused]] void json_write(::zrc::json::Writer& writer, const T& value) {              \
        static constexpr auto schema = zrc_json_schema_of(static_cast<const T*>(nullptr));      \
        ::zrc::json::write_schema(writer, value, schema);                                        \
    }

// Defines the reader and writer declared by ZRC_JSON_FIELDS_TYPE(T) from a record schema whose
// name is left empty: each reader call names the record.
#define ZRC_JSON_DEFINE_FIELDS(T, ...)                                                              \
    [[maybe_unused]] static constexpr auto zrc_json_schema_of(const T*) { return __VA_ARGS__; }    \
    [[maybe_unused]] void json_read(::zrc::json::Source& source, T& value, ::std::string_view name) { \
        static constexpr auto schema = zrc_json_schema_of(static_cast<const T*>(nullptr));         \
        ::zrc::json::read_schema(source, value, schema, name);                                      \
    }                                                                                               \
    [[maybe_unused]] void json_write(::zrc::json::Writer& writer, const T& value) {                 \
        static constexpr auto schema = zrc_json_schema_of(static_cast<const T*>(nullptr));         \
        ::zrc::json::write_schema(writer, value, schema);                                           \
    }

namespace zrc::json {

// ---- the type-independent core (json/schema.cpp) ----------------------------------------------

enum FieldOption : std::uint8_t {
    skip_none = 1,  // an absent optional member is left out of the output
    defaulted = 2,  // a missing key or array element keeps the member's default
};
constexpr FieldOption operator|(FieldOption a, FieldOption b) { return FieldOption(std::uint8_t(a) | std::uint8_t(b)); }

// The forms of a record, given the reader of its fields.
void visit_record_seq(SeqAccess& seq, const RecordInfo& info, FieldReader read);
void visit_record_map(MapAccess& map, const RecordInfo& info, FieldReader read);
// The records' own calls, inline: an out-of-line one would only pass the call on.
inline void read_record(Source& source, const RecordInfo& info, FieldReader read) { source.read_record(info, read); }
void read_tuple(Source& source, const RecordInfo& info, FieldReader read);
inline void read_record(VariantAccess& access, const RecordInfo& info, FieldReader read) { access.record_fields(info, read); }
void read_tuple(VariantAccess& access, const RecordInfo& info, FieldReader read);

// {"tag": name, "content": content} or [name, content]. READ gets the member and the source of
// its content, or null when the object has no content key.
struct AdjacentInfo {
    std::string_view tag;
    std::string_view content;
    EnumInfo members;
};
void read_adjacent(Source& source, const AdjacentInfo& info, FunctionRef<void(std::size_t, Source*)> read);

// Calls USE with the value of SOURCE as a buffered value (reading it into one if needed).
void with_buffered(Source& source, FunctionRef<void(const Value&)> use);

[[noreturn]] void fail_missing_content(std::string_view content);
[[noreturn]] void fail_tagged_newtype(std::string_view owner, std::string_view member);

// ---- records ----------------------------------------------------------------------------------

namespace detail {
template <class T> struct is_optional : std::false_type {};
template <class T> struct is_optional<std::optional<T>> : std::true_type {};

template <class P> struct member_pointer;
template <class C, class M> struct member_pointer<M C::*> {
    using Class = C;
    using Type = M;
};

// Calls F(std::integral_constant<std::size_t, I>) for the I equal to INDEX.
template <class F, std::size_t... I>
void dispatch(std::size_t index, F&& f, std::index_sequence<I...>) {
    ((index == I ? (f(std::integral_constant<std::size_t, I>{}), 0) : 0), ...);
}

// Calls F(std::integral_constant<std::size_t, I>) for every I, in order.
template <class F, std::size_t... I>
void for_each_index(F&& f, std::index_sequence<I...>) {
    (f(std::integral_constant<std::size_t, I>{}), ...);
}
}  // namespace detail

template <class C, class M>
struct Field {
    using Class = C;
    std::string_view key;
    M C::*member;
    std::uint8_t options;
    KeyText written = {};  // the key as written before the member's value
    constexpr FieldInfo info() const {
        return {key, !detail::is_optional<M>::value && !(options & defaulted), (options & defaulted) != 0};
    }
};

template <class C, class M>
constexpr Field<C, M> field(std::string_view key, M C::*member, FieldOption options = FieldOption{}) {
    return {key, member, std::uint8_t(options), KeyText(key)};
}

template <class C, class... F>
struct Record {
    std::string_view name;
    std::tuple<F...> fields;
    std::array<FieldInfo, sizeof...(F)> infos;
};

template <class C, class... F>
constexpr Record<C, F...> record(std::string_view name, F... fields) {
    static_assert((std::is_same_v<typename F::Class, C> && ...), "every field must belong to the record");
    // A member left out of the schema would be silently dropped by reading and writing.
    static_assert(has_members<C, sizeof...(F)>(), "a record's fields must cover every member of its struct");
    return {name, std::tuple<F...>(fields...), {fields.info()...}};
}

template <class F0, class... F>
constexpr Record<typename F0::Class, F0, F...> record(std::string_view name, F0 first, F... fields) {
    return record<typename F0::Class, F0, F...>(name, first, fields...);
}

// A record that reads and writes only some members of its struct, on purpose: versions that
// share one struct, each with its own subset of its members. The members left out keep their
// defaults.
template <class C, class... F>
constexpr Record<C, F...> partial_record(std::string_view name, F... fields) {
    static_assert((std::is_same_v<typename F::Class, C> && ...), "every field must belong to the record");
    return {name, std::tuple<F...>(fields...), {fields.info()...}};
}

namespace detail {

// Reads field I of FIELDS into its member of OBJ.
template <std::size_t I, class C, class Fields>
void read_field(C& obj, const Fields& fields, Source& s) {
    json_read(s, obj.*(std::get<I>(fields).member));
}

template <class C, class Fields, std::size_t... I>
constexpr auto field_readers(std::index_sequence<I...>) {
    return std::array<void (*)(C&, const Fields&, Source&), sizeof...(I)>{&read_field<I, C, Fields>...};
}

// Each field found is read through a table of the fields' readers: one indirect call, where
// comparing the index with each field's in turn costs a compare per field before it.
template <class C, class... F>
auto field_reader(C& obj, const std::tuple<F...>& fields) {
    static constexpr auto readers = field_readers<C, std::tuple<F...>>(std::index_sequence_for<F...>{});
    return [&obj, &fields](std::size_t i, Source& s) { readers[i](obj, fields, s); };
}

// The members of OBJ as members of an object: begun by the first one written unless OPEN (the
// object begun, and a member written in it); returns whether the object is begun.
// Inlined (as the writers of records are) into the writer of the type, where the schema is a
// constant: the members' places and their keys' texts and sizes are then constants too, and so
// is OPEN after the first member that is always written (its followers' commas are known).
template <class C, class... F>
[[gnu::always_inline]] inline bool write_fields(Writer& w, const C& obj, const std::tuple<F...>& fields, bool open) {
    // The lambdas inlined too: each member's code is the larger for its two ways to begin, and
    // a lambda the compiler keeps apart hides OPEN from the members after it.
    std::apply(
        [&](const auto&... f) __attribute__((always_inline)) {
            [[maybe_unused]] auto one = [&](const auto& fd) __attribute__((always_inline)) {
                const auto& m = obj.*(fd.member);
                if constexpr (is_optional<std::decay_t<decltype(m)>>::value) {
                    if ((fd.options & skip_none) && !m) return;
                }
                if (open) {
                    w.next_key(fd.written);
                } else {
                    w.begin_object(fd.written);
                    open = true;
                }
                json_write(w, m);
            };
            (one(f), ...);
        },
        fields);
    return open;
}

// OBJ as an object of its members.
template <class C, class... F>
[[gnu::always_inline]] inline void write_record(Writer& w, const C& obj, const std::tuple<F...>& fields) {
    if (!write_fields(w, obj, fields, false)) w.begin_object();
    w.end_object();
}

template <class C, class... F>
void write_elements(Writer& w, const C& obj, const std::tuple<F...>& fields) {
    w.begin_array();
    std::apply([&](const auto&... f) { ((w.element(), json_write(w, obj.*(f.member))), ...); }, fields);
    w.end_array();
}

// The members of the fields not in SEEN (a bit per field) given their defaults, as a record read
// from scratch has them: absent optionals, a defaulted member's initializer.
template <class C, class... F>
void reset_unseen(C& obj, const std::tuple<F...>& fields, const std::uint64_t* seen) {
    for_each_index(
        [&](auto I) {
            if (seen[I / 64] & (std::uint64_t{1} << (I % 64))) return;
            const auto& f = std::get<I>(fields);
            auto& m = obj.*(f.member);
            if (f.options & defaulted) {
                static const C defaults{};
                m = defaults.*(f.member);
            } else if constexpr (is_optional<std::decay_t<decltype(m)>>::value) {
                m.reset();
            }
        },
        std::index_sequence_for<F...>{});
}

}  // namespace detail

// NAME, when given, is the record's name in error texts in place of the schema's own.
// Each field's reader overwrites its member whole, so the record resets only the members of the
// fields it does not find, after reading: building a whole value beforehand to assign it would
// cost a construction and a move per member.
// Inlined into the reader of the type, where the schema is a constant: only the fields that may
// be missing are then looked at after reading, each reset as its options say, with no test of
// the options (nor room for what the other fields' resets would need) at run time.
template <class C, class... F>
[[gnu::always_inline]] inline void read_schema(Source& s, C& obj, const Record<C, F...>& r, std::string_view name = {}) {
    static_assert(sizeof...(F) <= 128, "a record has at most 128 fields");
    std::uint64_t seen[2];
    read_record(s, RecordInfo{"struct ", {}, name.empty() ? r.name : name, r.infos.data(), sizeof...(F), seen},
                detail::field_reader(obj, r.fields));
    detail::reset_unseen(obj, r.fields, seen);
}

template <class C, class... F>
[[gnu::always_inline]] inline void write_schema(Writer& w, const C& obj, const Record<C, F...>& r) {
    detail::write_record(w, obj, r.fields);
}

// ---- a value kept only when understood --------------------------------------------------------

template <class C, class T>
struct IfKnown {
    std::optional<T> C::*member;
};

template <class C, class T>
constexpr IfKnown<C, T> if_known(std::optional<T> C::*member) { return {member}; }

template <class C, class T>
void read_schema(Source& s, C& obj, const IfKnown<C, T>& k) {
    auto& m = obj.*(k.member);
    // A text that reads as T needs no buffering. One that does not is read again as a buffered
    // value: that reads the forms only buffered values take (a member named by its index, a
    // unit's content as {}), and fails as before on a text that is no JSON.
    if (s.try_read([&m](Source& text) { json_read(text, m.emplace()); })) return;
    with_buffered(s, [&m](const Value& v) {
        try {
            m = from_value<T>(v);
        } catch (const Error&) {
            m.reset();
        }
    });
}

template <class C, class T>
void write_schema(Writer& w, const C& obj, const IfKnown<C, T>& k) {
    json_write(w, obj.*(k.member));
}

// ---- unions -----------------------------------------------------------------------------------

enum class MemberKind : std::uint8_t { unit, newtype, tuple, record };

template <MemberKind K, class... F>
struct UnionMember {
    static constexpr MemberKind kind = K;
    std::string_view key;   // in JSON
    std::string_view name;  // in error texts
    std::tuple<F...> fields;
    std::array<FieldInfo, sizeof...(F)> infos;
    KeyText written = {};  // the key as a one-key union writes it

    constexpr UnionMember named(std::string_view type_name) const {
        UnionMember m = *this;
        m.name = type_name;
        return m;
    }
};

constexpr UnionMember<MemberKind::unit> unit(std::string_view key = {}) { return {key, key, {}, {}, KeyText(key)}; }
constexpr UnionMember<MemberKind::newtype> newtype(std::string_view key = {}) { return {key, key, {}, {}, KeyText(key)}; }

template <class... P>
constexpr auto tuple_variant(std::string_view key, P... members) {
    using R = UnionMember<MemberKind::tuple,
                          Field<typename detail::member_pointer<P>::Class, typename detail::member_pointer<P>::Type>...>;
    return R{key, key, {decltype(field({}, members)){{}, members, 0}...}, {(void(members), FieldInfo{{}, true, false})...}, KeyText(key)};
}

template <class... F>
constexpr UnionMember<MemberKind::record, F...> struct_variant(std::string_view key, F... fields) {
    return {key, key, std::tuple<F...>(fields...), {fields.info()...}, KeyText(key)};
}

enum class UnionForm : std::uint8_t { one_key, tagged, adjacent, untagged, enumeration };

template <UnionForm Form, class... M>
struct Union {
    static constexpr UnionForm form = Form;
    std::string_view name;
    std::string_view tag;
    std::string_view content;
    std::tuple<M...> members;
    std::array<std::string_view, sizeof...(M)> names;

    EnumInfo info() const { return {name, names.data(), sizeof...(M)}; }
    // The name of member I (of a plain enumeration's value).
    template <class E>
    constexpr std::string_view name_of(E value) const { return names[static_cast<std::size_t>(value)]; }
};

template <class... M>
constexpr Union<UnionForm::one_key, M...> one_key_union(std::string_view name, M... members) {
    return {name, {}, {}, {members...}, {members.key...}};
}
template <class... M>
constexpr Union<UnionForm::tagged, M...> tagged_union(std::string_view tag, std::string_view name, M... members) {
    return {name, tag, {}, {members...}, {members.key...}};
}
template <class... M>
constexpr Union<UnionForm::adjacent, M...> adjacent_union(std::string_view tag, std::string_view content,
                                                          std::string_view name, M... members) {
    return {name, tag, content, {members...}, {members.key...}};
}
template <class... M>
constexpr Union<UnionForm::untagged, M...> untagged_union(std::string_view name, M... members) {
    return {name, {}, {}, {members...}, {members.key...}};
}
template <class... N>
constexpr auto enumeration(std::string_view name, N... names) {
    return Union<UnionForm::enumeration, decltype(unit(names))...>{name, {}, {}, {unit(names)...}, {std::string_view(names)...}};
}

namespace detail {

template <class U, class M>
constexpr RecordInfo member_info(const U& u, const M& m) {
    return {M::kind == MemberKind::tuple ? "tuple variant " : "struct variant ", u.name, m.name, m.infos.data(),
            m.infos.size()};
}

template <class U, class M>
constexpr Expected unit_expected(const U& u, const M& m) { return Expected{"unit variant ", u.name, m.name}; }

// Reads the content of member I of U into the variant V from SOURCE (tagged, adjacent and untagged
// forms), or notes its absence (SOURCE null: adjacent form without content).
template <std::size_t I, class V, class U>
void read_content(V& v, const U& u, Source* source) {
    const auto& m = std::get<I>(u.members);
    using M = std::decay_t<decltype(m)>;
    if constexpr (M::kind == MemberKind::unit) {
        if (source && U::form != UnionForm::tagged) source->read_unit(unit_expected(u, m));
        v.template emplace<I>();
    } else {
        if (!source) fail_missing_content(u.content);
        auto& alt = v.template emplace<I>();
        if constexpr (M::kind == MemberKind::newtype) {
            json_read(*source, alt);
        } else if constexpr (M::kind == MemberKind::tuple) {
            read_tuple(*source, member_info(u, m), field_reader(alt, m.fields));
        } else {
            read_record(*source, member_info(u, m), field_reader(alt, m.fields));
        }
    }
}

// A union type is a std::variant or a type derived from one.
template <class... T>
std::variant<T...> as_variant(const std::variant<T...>&);

// Whether the record or tuple member M of a union covers every member of its alternative A.
template <class A, class M>
constexpr bool covers_alternative() {
    if constexpr (M::kind == MemberKind::tuple || M::kind == MemberKind::record) {
        return has_members<A, std::tuple_size_v<decltype(M::infos)>>();
    } else {
        return true;
    }
}

template <class V, class... M, std::size_t... I>
constexpr bool covers_alternatives(std::index_sequence<I...>) {
    using Variant = decltype(as_variant(std::declval<const V&>()));
    return (covers_alternative<std::variant_alternative_t<I, Variant>, M>() && ...);
}

template <class V>
constexpr std::size_t member_count() {
    if constexpr (std::is_enum_v<V>) {
        return 0;
    } else {
        return std::variant_size_v<decltype(as_variant(std::declval<const V&>()))>;
    }
}

}  // namespace detail

template <class V, UnionForm Form, class... M>
void read_schema(Source& s, V& v, const Union<Form, M...>& u) {
    constexpr auto indexes = std::index_sequence_for<M...>{};
    if constexpr (Form == UnionForm::enumeration) {
        static_assert(std::is_enum_v<V>, "a plain enumeration is a C++ enum");
        s.read_enum(u.info(), [&v](std::size_t i, VariantAccess& access) {
            access.unit();
            v = static_cast<V>(i);
        });
    } else {
        static_assert(detail::member_count<V>() == sizeof...(M), "one member per alternative of the variant");
        static_assert(detail::covers_alternatives<V, M...>(indexes),
                      "a tuple or struct member's fields must cover every member of its alternative");
        if constexpr (Form == UnionForm::one_key) {
            s.read_enum(u.info(), [&](std::size_t i, VariantAccess& access) {
                detail::dispatch(
                    i,
                    [&](auto I) {
                        const auto& m = std::get<I>(u.members);
                        using Mem = std::decay_t<decltype(m)>;
                        if constexpr (Mem::kind == MemberKind::unit) {
                            access.unit();
                            v.template emplace<I>();
                        } else if constexpr (Mem::kind == MemberKind::newtype) {
                            json_read(access.newtype(), v.template emplace<I>());
                        } else if constexpr (Mem::kind == MemberKind::tuple) {
                            read_tuple(access, detail::member_info(u, m), detail::field_reader(v.template emplace<I>(), m.fields));
                        } else {
                            read_record(access, detail::member_info(u, m), detail::field_reader(v.template emplace<I>(), m.fields));
                        }
                    },
                    indexes);
            });
        } else if constexpr (Form == UnionForm::tagged) {
            Value rest;
            const std::size_t i = s.read_tagged(u.tag, Expected{"internally tagged enum ", {}, u.name}, u.info(), rest);
            read_buffered(rest, [&](Source& content) {
                detail::dispatch(i, [&](auto I) { detail::read_content<I>(v, u, &content); }, indexes);
            });
        } else if constexpr (Form == UnionForm::adjacent) {
            read_adjacent(s, AdjacentInfo{u.tag, u.content, u.info()}, [&](std::size_t i, Source* content) {
                detail::dispatch(i, [&](auto I) { detail::read_content<I>(v, u, content); }, indexes);
            });
        } else {
            with_buffered(s, [&](const Value& buffered) {
                bool done = false;
                auto attempt = [&](auto I) {
                    if (done) return;
                    try {
                        read_buffered(buffered, [&](Source& content) { detail::read_content<I>(v, u, &content); });
                        done = true;
                    } catch (const Error&) {
                    }
                };
                detail::for_each_index(attempt, indexes);
                if (!done) throw untagged_mismatch(u.name);
            });
        }
    }
}

template <class V, UnionForm Form, class... M>
void write_schema(Writer& w, const V& v, const Union<Form, M...>& u) {
    if constexpr (Form == UnionForm::enumeration) {
        w.string(u.name_of(v));
    } else {
        detail::dispatch(
            v.index(),
            [&](auto I) {
                const auto& m = std::get<I>(u.members);
                const auto& alt = std::get<I>(v);
                using Mem = std::decay_t<decltype(m)>;
                auto content = [&] {
                    if constexpr (Mem::kind == MemberKind::newtype) {
                        json_write(w, alt);
                    } else if constexpr (Mem::kind == MemberKind::tuple) {
                        detail::write_elements(w, alt, m.fields);
                    } else if constexpr (Mem::kind == MemberKind::record) {
                        detail::write_record(w, alt, m.fields);
                    } else {
                        w.null();
                    }
                };
                if constexpr (Form == UnionForm::untagged) {
                    content();
                } else if constexpr (Form == UnionForm::one_key) {
                    if constexpr (Mem::kind == MemberKind::unit) {
                        w.string(m.key);
                    } else {
                        w.begin_object(m.written);
                        content();
                        w.end_object();
                    }
                } else if constexpr (Form == UnionForm::tagged) {
                    static_assert(Mem::kind != MemberKind::tuple, "a union tagged inside its records has no tuple members");
                    if constexpr (Mem::kind == MemberKind::newtype) {
                        w.tag_next_object(u.tag, m.key);
                        json_write(w, alt);
                        if (w.tag_pending()) fail_tagged_newtype(u.name, m.name);
                    } else {
                        w.begin_object();
                        w.plain_key(u.tag);
                        w.string(m.key);
                        if constexpr (Mem::kind == MemberKind::record) detail::write_fields(w, alt, m.fields, true);
                        w.end_object();
                    }
                } else {
                    w.begin_object();
                    w.plain_key(u.tag);
                    w.string(m.key);
                    if constexpr (Mem::kind != MemberKind::unit) {
                        w.plain_key(u.content);
                        content();
                    }
                    w.end_object();
                }
            },
            std::index_sequence_for<M...>{});
    }
}

}  // namespace zrc::json
