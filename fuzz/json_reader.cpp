// Reads arbitrary bytes as JSON through the reader's paths: a buffered value, records of every
// union shape (text and buffered back ends), and a record that skips every member (by the
// grammar alone, so that it passes whatever reads). Whatever reads must write a text that reads
// back to the same value. (Floats are compared loosely: the reader scales a number by powers of
// ten one step at a time, so an extreme value may come back one unit in the last place away.)
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/schema.hpp"
#include "zrc/feature/requirement.hpp"
#include "zrc/validation_config/validation_config.hpp"

namespace fuzz {

struct Skipped {};
ZRC_JSON_TYPE(Skipped);

struct Leaf {
    std::string id;
    std::optional<float> ratio;
    std::vector<std::int32_t> sizes;
};
ZRC_JSON_TYPE(Leaf);

// The members of an inline variant: a Leaf's first two.
struct Inline {
    std::string id;
    std::optional<float> ratio;
};

// The members of a tuple variant: a Leaf's id and sizes.
struct Pair {
    std::string id;
    std::vector<std::int32_t> sizes;
};

struct Tagged : std::variant<Leaf, Inline, std::monostate> {
    using variant::variant;
};
ZRC_JSON_TYPE(Tagged);

struct Untagged : std::variant<Leaf, std::vector<Tagged>, std::monostate> {
    using variant::variant;
};
ZRC_JSON_TYPE(Untagged);

struct Node : std::variant<Leaf, std::vector<Untagged>, Pair, std::monostate> {
    using variant::variant;
};
ZRC_JSON_TYPE(Node);

namespace json = zrc::json;

ZRC_JSON_DEFINE(Skipped, json::record<Skipped>("Skipped"));
ZRC_JSON_DEFINE(Leaf, json::record("Leaf",
    json::field("id", &Leaf::id),
    json::field("ratio", &Leaf::ratio, json::skip_none),
    json::field("sizes", &Leaf::sizes, json::defaulted)));
ZRC_JSON_DEFINE(Tagged, json::tagged_union("kind", "Tagged",
    json::newtype("leaf"),
    json::struct_variant("inline", json::field("id", &Inline::id), json::field("ratio", &Inline::ratio)),
    json::unit("none")));
ZRC_JSON_DEFINE(Untagged, json::untagged_union("Untagged", json::newtype(), json::newtype(), json::unit()));
ZRC_JSON_DEFINE(Node, json::one_key_union("Node",
    json::newtype("leaf"),
    json::newtype("list"),
    json::tuple_variant("pair", &Pair::id, &Pair::sizes),
    json::unit("none")));

bool same(const json::Value& a, const json::Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case json::Value::Kind::floating:
            return a.as_double() == b.as_double() ||
                   std::fabs(a.as_double() - b.as_double()) <= 1e-6 * std::fabs(a.as_double());
        case json::Value::Kind::array:
            if (a.items().size() != b.items().size()) return false;
            for (std::size_t i = 0; i < a.items().size(); ++i) {
                if (!same(a.items()[i], b.items()[i])) return false;
            }
            return true;
        case json::Value::Kind::object:
            if (a.members().size() != b.members().size()) return false;
            for (std::size_t i = 0; i < a.members().size(); ++i) {
                if (a.members()[i].key != b.members()[i].key || !same(a.members()[i].value, b.members()[i].value)) return false;
            }
            return true;
        default:
            return a == b;
    }
}

bool same_text(const std::string& a, const std::string& b) {
    return a == b || same(json::from_str<json::Value>(a), json::from_str<json::Value>(b));
}

template <class T>
void check(std::string_view text) {
    T value;
    try {
        value = json::from_str<T>(text);
    } catch (const json::Error& e) {
        if (e.text().empty() || e.debug().empty()) std::abort();
        return;
    }
    const std::string written = json::to_string(value);
    if (!same_text(json::to_string(json::from_str<T>(written)), written)) std::abort();
    const auto buffered = json::from_str<json::Value>(written);
    if (!same_text(json::to_string(json::from_value<T>(buffered)), written)) std::abort();
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace json = zrc::json;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const json::Value value = json::from_str<json::Value>(text);
        // Skipping checks the grammar alone: whatever reads is skipped as well (under a key that
        // no member has, one level deeper).
        try {
            json::from_str<fuzz::Skipped>("{\"x\":" + std::string(text) + "}");
        } catch (const json::Error& e) {
            if (e.message() != "recursion limit exceeded") std::abort();
        }
        const std::string written = json::to_string(value);
        if (!fuzz::same(json::from_str<json::Value>(written), value)) std::abort();
        // The same value read from its buffered form through the records.
        for (auto read : {+[](const json::Value& v) { json::from_value<fuzz::Node>(v); },
                          +[](const json::Value& v) { json::from_value<zrc::feature::Requirements>(v); },
                          +[](const json::Value& v) { json::from_value<validation_config::v0::TableValidationV0>(v); }}) {
            try {
                read(value);
            } catch (const json::Error&) {
            }
        }
    } catch (const json::Error&) {
    }
    fuzz::check<fuzz::Skipped>(text);
    fuzz::check<fuzz::Node>(text);
    fuzz::check<fuzz::Tagged>(text);
    fuzz::check<zrc::feature::Requirements>(text);
    fuzz::check<validation_config::v0::ColumnValidationV0>(text);
    fuzz::check<validation_config::v0::TableValidationV0>(text);
    fuzz::check<format_types::v0::FormatType>(text);
    return 0;
}
