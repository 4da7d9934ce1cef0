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
// only tells values apart (the reader checks the text). KINDS.count when TEXT is no object, or
// when a key up to that one, or the name, holds an escape: the general reader decides then.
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
        while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
        if (i >= text.size()) return false;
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
        if (!at('"') || !string(key) || key.find('\\') != std::string_view::npos) return none;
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

// The members of the object read, refusing a second key "kind" (the first one the scan found).
class OneKind final : public json::MapAccess {
public:
    explicit OneKind(json::MapAccess& members) : members_(members) {}

    bool next_key(std::string_view& key) override {
        if (!members_.next_key(key)) return false;
        if (key == "kind" && std::exchange(seen_, true)) throw json::duplicate_field(key);
        return true;
    }
    json::Source& value() override { return members_.value(); }

private:
    json::MapAccess& members_;
    bool seen_ = false;
};

}  // namespace

Audience read_audience(std::string_view text) {
    static constexpr auto schema = zrc_json_schema_of(static_cast<const Audience*>(nullptr));
    static constexpr auto members = std::make_index_sequence<std::variant_size_v<Audience::variant>>{};
    if (const std::size_t kind = scan_kind(text, schema.info()); kind != schema.info().count) {
        // The object read as the member's record, as the union reads it once buffered: the key
        // "kind" is one the record does not know, and skipped.
        try {
            Audience audience;
            json::read_document(text, [&](json::Source& source) {
                json::detail::dispatch(
                    kind,
                    [&](auto I) {
                        const auto& member = std::get<I>(schema.members);
                        const json::RecordInfo info = json::detail::member_info(schema, member);
                        const auto fields = json::detail::field_reader(audience.template emplace<I>(), member.fields);
                        source.read_struct(
                            json::Expected{info.prefix, info.owner, info.name},
                            [&](json::SeqAccess& items) { json::visit_record_seq(items, info, fields); },
                            [&](json::MapAccess& object) {
                                OneKind checked(object);
                                json::visit_record_map(checked, info, fields);
                            });
                    },
                    members);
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
    if (const auto* a = std::get_if<Advertiser>(this)) return Advertiser{a->id, a->audience_type, a->audience_size, {}};
    if (const auto* l = std::get_if<Lookalike>(this)) {
        return Lookalike{l->id, l->source_ref, l->reach, l->exclude_seed_audience, {}};
    }
    const auto& r = std::get<RuleBased>(*this);
    return RuleBased{r.id, r.source_ref, r.filters, r.combine, {}};
}

}  // namespace zrc::ab_media::audience
