#pragma once
// What a type's reader reads from: the text reader or a buffered value, behind one interface.
// Each read_* call takes one JSON value; its failures (json::Error) carry the texts both back ends
// share, and the positions (text) or none (buffered value) of each.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "json/error.hpp"

namespace zrc::json {

class Value;

// A non-owning reference to a callable, valid while the callable lives (a call's argument).
template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef>>>
    FunctionRef(F&& f) noexcept  // NOLINT: implicit by design
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* object, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(object))(std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

private:
    void* object_;
    R (*call_)(void*, Args...);
};

class Source;

// The elements of an array: next() gives the source of the next element, or null at the end
// (and null again when asked once more).
class SeqAccess {
public:
    virtual Source* next() = 0;

protected:
    ~SeqAccess() = default;
};

// The members of an object: next_key() gives the next key (escapes resolved; the view lives
// until the next call) or false at the end; value() then gives the source of its value.
class MapAccess {
public:
    virtual bool next_key(std::string_view& key) = 0;
    virtual Source& value() = 0;

protected:
    ~MapAccess() = default;
};

using SeqVisitor = FunctionRef<void(SeqAccess&)>;
using MapVisitor = FunctionRef<void(MapAccess&)>;

struct FieldInfo {
    std::string_view key;
    bool required;   // a missing key fails
    bool defaulted;  // a missing array element keeps the default
};

// A record as its reader sees it: its description (prefix, owner "::" name: "struct X",
// "struct variant U::X", "tuple variant U::X") and its fields. SEEN, when given, gets a bit per
// field found (two words: at most 128 fields) once the record has read.
struct RecordInfo {
    std::string_view prefix;
    std::string_view owner;
    std::string_view name;
    const FieldInfo* fields;
    std::size_t count;
    std::uint64_t* seen = nullptr;
};

using FieldReader = FunctionRef<void(std::size_t field, Source& source)>;

// A union's name and its members' names, in declaration order.
struct EnumInfo {
    std::string_view name;
    const std::string_view* names;
    std::size_t count;

    // The index of NAME, or count when it names no member.
    std::size_t find(std::string_view key) const noexcept;
};

// The content of the member a one-key union names.
class VariantAccess {
public:
    virtual void unit() = 0;
    virtual Source& newtype() = 0;
    virtual void tuple(const Expected& expected, SeqVisitor visit) = 0;
    virtual void record(const Expected& expected, SeqVisitor visit_seq, MapVisitor visit_map) = 0;
    // The content as the record INFO, each field found given to READ (by default through record()).
    virtual void record_fields(const RecordInfo& info, FieldReader read);

protected:
    ~VariantAccess() = default;
};

using EnumVisitor = FunctionRef<void(std::size_t member, VariantAccess&)>;

class Source {
public:
    virtual bool read_bool() = 0;
    // An integer of a type whose range is [min, max] and whose name ("u32") the texts use.
    virtual std::uint64_t read_unsigned(std::uint64_t max, std::string_view type_name) = 0;
    virtual std::int64_t read_signed(std::int64_t min, std::int64_t max, std::string_view type_name) = 0;
    virtual double read_f64() = 0;
    // A number read as 64-bit and narrowed; one beyond the 32-bit range is refused.
    virtual float read_f32() = 0;
    virtual void read_string(std::string& out) = 0;
    // An optional value: true (and the null consumed) when it is absent.
    virtual bool read_none() = 0;
    // null; anything else fails with an invalid-type text naming EXPECTED ("unit" for a plain unit).
    virtual void read_unit(const Expected& expected) = 0;
    virtual void read_seq(const Expected& expected, SeqVisitor visit) = 0;
    // An array, each element given to READ in turn (by default through read_seq()). The text
    // reader walks the array itself: no call to an access per element.
    virtual void read_elements(const Expected& expected, FunctionRef<void(Source&)> read);
    virtual void read_map(const Expected& expected, MapVisitor visit) = 0;
    // A record: an object, or an array of its members' values.
    virtual void read_struct(const Expected& expected, SeqVisitor visit_seq, MapVisitor visit_map) = 0;
    // The record INFO, each field found given to READ (by default through read_struct()).
    virtual void read_record(const RecordInfo& info, FieldReader read);
    // A one-key union: {"name": content}, or "name" alone for a member without content.
    virtual void read_enum(const EnumInfo& info, EnumVisitor visit) = 0;
    // A union member's name; an unknown one fails with the unknown-variant text.
    virtual std::size_t read_variant_name(const EnumInfo& info) = 0;
    // A union tagged inside the record: the member named under TAG, and the rest of the object
    // (or of the array after its first element) buffered in REST.
    virtual std::size_t read_tagged(std::string_view tag, const Expected& expected, const EnumInfo& info,
                                    Value& rest) = 0;
    // Reads with READ: true when it succeeds; false when it fails with json::Error, the source
    // then back where it started. Only the text reader goes back (by default: false, unread).
    // What READ skips is checked as reading it would check it: a value that reads here also
    // reads buffered.
    virtual bool try_read(FunctionRef<void(Source&)> read);
    // Any value, buffered.
    virtual void read_value(Value& out) = 0;
    // The buffered value this source reads, or null for the text reader.
    virtual const Value* buffered() const noexcept = 0;
    // Any value, dropped: from a text, checked by the JSON grammar alone (see try_read).
    virtual void skip() = 0;

protected:
    ~Source() = default;
};

}  // namespace zrc::json
