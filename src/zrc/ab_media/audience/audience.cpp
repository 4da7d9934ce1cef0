#include "zrc/ab_media/audience/audience.hpp"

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
