#include "zrc/ab_media/audience/audience.hpp"

#include <cstddef>
#include <utility>
#include <variant>

#include "json/schema.hpp"

namespace zrc::ab_media::audience {

ZRC_JSON_DEFINE(Status, json::enumeration("Status", "ready", "published", "published_as_intermediate"));
ZRC_JSON_DEFINE(BooleanOp, json::enumeration("BooleanOp", "and", "or"));
ZRC_JSON_DEFINE(FilterOperator, json::enumeration("FilterOperator", "contains_any_of", "contains_none_of",
                                                  "contains_all_of", "empty", "not_empty"));
ZRC_JSON_DEFINE(CombineOperator, json::enumeration("CombineOperator", "intersect", "union", "diff"));

ZRC_JSON_DEFINE(MutableAudienceData, json::record("MutableAudienceData",
                                                  json::field("name", &MutableAudienceData::name),
                                                  json::field("status", &MutableAudienceData::status),
                                                  json::field("created_at", &MutableAudienceData::created_at)));
ZRC_JSON_DEFINE(AudienceFilter, json::record("AudienceFilter", json::field("operator", &AudienceFilter::operator_),
                                             json::field("attribute", &AudienceFilter::attribute),
                                             json::field("values", &AudienceFilter::values)));
ZRC_JSON_DEFINE(AudienceFilters, json::record("AudienceFilters",
                                              json::field("boolean_op", &AudienceFilters::boolean_op),
                                              json::field("filters", &AudienceFilters::filters)));
ZRC_JSON_DEFINE(AudienceCombinator, json::record("AudienceCombinator",
                                                 json::field("operator", &AudienceCombinator::operator_),
                                                 json::field("source_ref", &AudienceCombinator::source_ref),
                                                 json::field("filters", &AudienceCombinator::filters)));

// An advertiser array may stop before its size (which then has no value); "mutable" must follow all
// the same, so such an array still falls one short.
ZRC_JSON_DEFINE(Audience,
                json::tagged_union(
                    "kind", "Audience",
                    json::struct_variant("advertiser", json::field("id", &Advertiser::id),
                                         json::field("audience_type", &Advertiser::audience_type),
                                         json::field("audience_size", &Advertiser::audience_size, json::defaulted),
                                         json::field("mutable", &Advertiser::mutable_data))
                        .named("Advertiser"),
                    json::struct_variant("lookalike", json::field("id", &Lookalike::id),
                                         json::field("source_ref", &Lookalike::source_ref),
                                         json::field("reach", &Lookalike::reach),
                                         json::field("exclude_seed_audience", &Lookalike::exclude_seed_audience),
                                         json::field("mutable", &Lookalike::mutable_data))
                        .named("Lookalike"),
                    json::struct_variant("rulebased", json::field("id", &RuleBased::id),
                                         json::field("source_ref", &RuleBased::source_ref),
                                         json::field("filters", &RuleBased::filters),
                                         json::field("combine", &RuleBased::combine),
                                         json::field("mutable", &RuleBased::mutable_data))
                        .named("RuleBased")));

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The member of KINDS that the object TEXT names under its first key "kind", found by a scan that
// only tells values apart: a guess that the reader then checks, with the text. KINDS.count when
// it finds no such key, or no plain name of a member under it.
std::size_t scan_kind(std::string_view text, const json::EnumInfo& kinds) {
    const std::size_t none = kinds.count;
    std::size_t i = 0;
    const auto spaces = [&] {
        while (i < text.size() && is_space(text[i])) ++i;
    };
    const auto at = [&](char c) { return i < text.size() && text[i] == c; };
    // The string at i, escapes left as written; false at the end of the text.
    const auto string = [&](std::string_view& content) {
        const std::size_t start = ++i;
        for (;; ++i) {
            i = text.find('"', i);
            if (i == std::string_view::npos) return false;
            std::size_t backslashes = 0;  // a quote after an odd number of them is escaped
            while (i - backslashes > start && text[i - backslashes - 1] == '\\') ++backslashes;
            if (backslashes % 2 == 0) break;
        }
        content = text.substr(start, i++ - start);
        return true;
    };
    // Past the value at i: a string, an array or object with all it holds, or a literal.
    const auto skip = [&] {
        std::string_view ignored;
        if (at('"')) return string(ignored);
        if (at('{') || at('[')) {
            for (int depth = 0; i < text.size();) {
                const char c = text[i];
                if (c == '"') {
                    if (!string(ignored)) return false;
                    continue;
                }
                ++i;
                if (c == '{' || c == '[') ++depth;
                if ((c == '}' || c == ']') && --depth == 0) return true;
            }
            return false;
        }
        while (i < text.size() && !is_space(text[i]) && text[i] != ',' && text[i] != '}' && text[i] != ']') ++i;
        return true;
    };

    spaces();
    if (!at('{')) return none;
    ++i;
    spaces();
    for (;;) {
        std::string_view key;
        if (!at('"') || !string(key)) return none;
        spaces();
        if (!at(':')) return none;
        ++i;
        spaces();
        if (key == "kind") {
            std::string_view name;
            return at('"') && string(name) ? kinds.find(name) : none;  // an escape matches no name
        }
        if (!skip()) return none;
        spaces();
        if (!at(',')) return none;
        ++i;
        spaces();
    }
}

// The members of the object read as a record, but for its one member "kind", which must name the
// member KIND of KINDS: the scan only guessed it.
class KindChecked final : public json::MapAccess {
public:
    KindChecked(json::MapAccess& members, const json::EnumInfo& kinds, std::size_t kind)
        : members_(members), kinds_(kinds), kind_(kind) {}

    bool next_key(std::string_view& key) override {
        while (members_.next_key(key)) {
            if (key != "kind") return true;
            if (seen_) throw json::duplicate_field(key);
            seen_ = true;
            if (members_.value().read_variant_name(kinds_) != kind_) throw json::Error("not the kind scanned");
        }
        if (!seen_) throw json::missing_field("kind");
        return false;
    }
    json::Source& value() override { return members_.value(); }

private:
    json::MapAccess& members_;
    const json::EnumInfo& kinds_;
    std::size_t kind_;
    bool seen_ = false;
};

}  // namespace

Audience read_audience(std::string_view text) {
    static constexpr auto schema = zrc_json_schema_of(static_cast<const Audience*>(nullptr));
    static constexpr auto alternatives = std::make_index_sequence<std::variant_size_v<Audience::variant>>{};
    const json::EnumInfo kinds = schema.info();
    if (const std::size_t kind = scan_kind(text, kinds); kind != kinds.count) {
        // The object read as the member's record, as the union reads it once buffered: through
        // try_read, which checks the members it skips as buffering them would.
        try {
            Audience audience;
            json::read_document(text, [&](json::Source& document) {
                if (document.try_read([&](json::Source& source) {
                    json::detail::dispatch(
                        kind,
                        [&](auto I) {
                            const auto& member = std::get<I>(schema.members);
                            const json::RecordInfo info = json::detail::member_info(schema, member);
                            const auto fields = json::detail::field_reader(audience.template emplace<I>(), member.fields);
                            source.read_struct(
                                json::Expected{info.prefix, info.owner, info.name},
                                [](json::SeqAccess&) { throw json::Error("an array is the general reader's"); },
                                [&](json::MapAccess& object) {
                                    KindChecked members(object, kinds, kind);
                                    json::visit_record_map(members, info, fields);
                                });
                        },
                        alternatives);
                })) return;
                throw json::Error("left to the general reader");
            });
            return audience;
        } catch (const json::Error&) {
            // The general reader fails too, with the text its order of checks gives.
        }
    }
    return json::from_str<Audience>(text);
}

const std::string& Audience::id() const {
    return std::visit([](const auto& a) -> const std::string& { return a.id; }, *this);
}

Audience Audience::without_mutable_fields() const {
    Audience copy = *this;
    copy.drop_mutable_fields();
    return copy;
}

void Audience::drop_mutable_fields() {
    std::visit([](auto& a) { a.mutable_data.reset(); }, *this);
}

}  // namespace zrc::ab_media::audience
