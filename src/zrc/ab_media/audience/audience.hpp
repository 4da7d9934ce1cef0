#pragma once
// The audiences of an Audience Builder room: advertiser audiences (an audience type of the
// advertiser's data), lookalike audiences (grown from a seed audience) and rule-based audiences
// (another audience filtered and combined with further ones). The compiler reads, walks and writes
// them; it never computes them. Unlike the room documents, their JSON is snake_case, and every
// optional member is written, as null when it has no value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/json.hpp"

namespace zrc::ab_media::audience {

enum class Status : std::uint8_t { ready, published, published_as_intermediate };
enum class BooleanOp : std::uint8_t { and_, or_ };
enum class FilterOperator : std::uint8_t { contains_any_of, contains_none_of, contains_all_of, empty, not_empty };
enum class CombineOperator : std::uint8_t { intersect, union_, diff };

// What the user may change about an audience without changing what it selects.
struct MutableAudienceData {
    std::string name;
    Status status = Status::ready;
    std::optional<std::string> created_at;
    bool operator==(const MutableAudienceData&) const = default;
};

struct AudienceFilter {
    FilterOperator operator_ = FilterOperator::contains_any_of;
    std::string attribute;
    std::optional<std::vector<std::string>> values;
    bool operator==(const AudienceFilter&) const = default;
};

struct AudienceFilters {
    BooleanOp boolean_op = BooleanOp::and_;
    std::vector<AudienceFilter> filters;
    bool operator==(const AudienceFilters&) const = default;
};

// Combines the audience `source_ref` (optionally filtered) into a rule-based audience.
struct AudienceCombinator {
    CombineOperator operator_ = CombineOperator::intersect;
    std::string source_ref;
    std::optional<AudienceFilters> filters;
    bool operator==(const AudienceCombinator&) const = default;
};

struct Advertiser {
    std::string id;
    std::string audience_type;
    std::optional<std::uint32_t> audience_size;
    std::optional<MutableAudienceData> mutable_data;  // JSON "mutable"
    bool operator==(const Advertiser&) const = default;
};

struct Lookalike {
    std::string id;
    std::string source_ref;  // the seed audience
    std::uint32_t reach = 0;
    std::optional<bool> exclude_seed_audience;  // no value is not the same as false
    std::optional<MutableAudienceData> mutable_data;
    bool operator==(const Lookalike&) const = default;
};

struct RuleBased {
    std::string id;
    std::string source_ref;  // the audience it is built on
    std::optional<AudienceFilters> filters;
    std::optional<std::vector<AudienceCombinator>> combine;  // no value differs from an empty list
    std::optional<MutableAudienceData> mutable_data;
    bool operator==(const RuleBased&) const = default;
};

// JSON: one object whose member "kind" ("advertiser", "lookalike", "rulebased") may stand anywhere
// among the variant's members, or an array of the kind and the members in declared order.
struct Audience : std::variant<Advertiser, Lookalike, RuleBased> {
    using variant::variant;

    const std::string& id() const;
    bool is_lookalike() const { return std::holds_alternative<Lookalike>(*this); }

    // The ids it is built from, in order: a lookalike's seed; a rule-based audience's source, then
    // the source of each combinator. F is called with each id.
    template <class F>
    void for_each_reference(F&& f) const {
        if (const auto* l = std::get_if<Lookalike>(this)) {
            f(l->source_ref);
        } else if (const auto* r = std::get_if<RuleBased>(this)) {
            f(r->source_ref);
            if (r->combine) {
                for (const auto& c : *r->combine) f(c.source_ref);
            }
        }
    }

    // The copy that travels in parameter payloads: everything but the mutable data.
    Audience without_mutable_fields() const;
    // The same in place.
    void drop_mutable_fields();
};

ZRC_JSON_TYPE(Status);
ZRC_JSON_TYPE(BooleanOp);
ZRC_JSON_TYPE(FilterOperator);
ZRC_JSON_TYPE(CombineOperator);
ZRC_JSON_TYPE(MutableAudienceData);
ZRC_JSON_TYPE(AudienceFilter);
ZRC_JSON_TYPE(AudienceFilters);
ZRC_JSON_TYPE(AudienceCombinator);
ZRC_JSON_TYPE(Audience);

// One audience from TEXT: the value json::from_str<Audience> reads, or its failure. An object that
// names its kind once, in a plain string, is read straight as that kind's record; the general
// reader must first buffer every member, as the kind may follow them.
Audience read_audience(std::string_view text);

}  // namespace zrc::ab_media::audience
