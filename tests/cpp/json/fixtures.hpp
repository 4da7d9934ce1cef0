#pragma once
// Small records and unions of every shape the engine supports, declared as a type's owner would.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "json/json.hpp"

namespace fixtures {

struct Script {
    std::string name;
    std::uint32_t size = 0;
    std::optional<std::string> note;  // left out when absent
    std::optional<bool> hidden;       // written as null when absent
    std::uint32_t rate = 10;          // defaulted
    bool operator==(const Script&) const = default;
};
ZRC_JSON_TYPE(Script);

struct Empty {
    bool operator==(const Empty&) const = default;
};
ZRC_JSON_TYPE(Empty);

struct Pair {
    std::string a;
    std::int64_t b = 0;
    bool operator==(const Pair&) const = default;
};

// One key: "none" (unit), "script" (newtype), "pair" (tuple), "named" (struct), "empty" (newtype
// of an empty record), "raw" (tuple without members).
struct Kind : std::variant<std::monostate, Script, Pair, Pair, Empty, Empty> {
    using variant::variant;
};
ZRC_JSON_TYPE(Kind);

struct Node {
    std::string id;
    Kind kind;
    bool operator==(const Node&) const = default;
};
ZRC_JSON_TYPE(Node);

// One key, with members called apart from their keys in error texts: "raw" (tuple without
// members, called Raw), "zip" (newtype), "pair" (struct, called Pair).
struct Export : std::variant<Empty, std::string, Pair> {
    using variant::variant;
};
ZRC_JSON_TYPE(Export);

// Tagged by "type" with the content under "value": "on" (unit, called On), "level" (newtype).
struct Switch : std::variant<std::monostate, std::uint32_t> {
    using variant::variant;
};
ZRC_JSON_TYPE(Switch);

// Tagged inside the record by "kind": "sql" (newtype), "python" (struct), "none" (unit).
struct Sql {
    std::string statement;
    bool operator==(const Sql&) const = default;
};
ZRC_JSON_TYPE(Sql);
struct Python {
    std::string script;
    std::optional<std::string> env;
    bool operator==(const Python&) const = default;
};
struct Computation : std::variant<Sql, Python, std::monostate> {
    using variant::variant;
};
ZRC_JSON_TYPE(Computation);

// Tagged by "type" with the content under "value".
struct Flag : std::variant<std::monostate, std::monostate, std::string> {
    using variant::variant;
};
ZRC_JSON_TYPE(Flag);

// Untagged: a record, a list of texts, or null.
struct Either : std::variant<Sql, std::vector<std::string>, std::monostate> {
    using variant::variant;
};
ZRC_JSON_TYPE(Either);

// Any value under "v", a text under "s"; every other key is skipped.
struct Holder {
    std::optional<zrc::json::Value> v;
    std::optional<std::string> s;
};
ZRC_JSON_TYPE(Holder);

// Any value, kept as a Flag when it reads as one.
struct MaybeFlag {
    std::optional<Flag> known;
    bool operator==(const MaybeFlag&) const = default;
};
ZRC_JSON_TYPE(MaybeFlag);

enum class Colour { red, green, blue };
ZRC_JSON_TYPE(Colour);

struct Palette {
    std::vector<Colour> colours;
    std::map<std::string, float> weights;
    std::optional<Colour> main;
    bool operator==(const Palette&) const = default;
};
ZRC_JSON_TYPE(Palette);

// Members left out when absent at the start of a record: its object begins with the first member
// written, if any.
struct Sparse {
    std::optional<std::string> a;
    std::optional<std::uint32_t> b;
    bool operator==(const Sparse&) const = default;
};
ZRC_JSON_TYPE(Sparse);
// The same tagged inside the record: the tag is its object's first member.
struct TaggedSparse : std::variant<Sparse> {
    using variant::variant;
};
ZRC_JSON_TYPE(TaggedSparse);

// Keys around the lengths the writer prepares as a whole: 28 and 29 bytes (one block and one byte
// past it with the comma, quotes and colon), 60 and 61 (the longest held and one past it).
struct LongKeys {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
    std::uint32_t d = 0;
    bool operator==(const LongKeys&) const = default;
};
ZRC_JSON_TYPE(LongKeys);

}  // namespace fixtures
