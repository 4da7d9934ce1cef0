#pragma once
// What a media room consumes: flags it can use (optional) and a tree of flags it needs
// (required), and the test whether a provider's flags (a data lab's) can feed it. Media insights
// and Audience Builder rooms carry the record as their "consumes" member.
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "json/json.hpp"
#include "zrc/feature/requirement.hpp"

namespace zrc::media::compatibility {

struct RequirementOp;

// The children of an inner node; the node holds when at least one, every one or exactly one of
// them holds.
struct Or {
    std::vector<RequirementOp> children;
    bool operator==(const Or&) const = default;
};
struct And {
    std::vector<RequirementOp> children;
    bool operator==(const And&) const = default;
};
struct ExclusiveOr {
    std::vector<RequirementOp> children;
    bool operator==(const ExclusiveOr&) const = default;
};
ZRC_JSON_TYPE(Or);
ZRC_JSON_TYPE(And);
ZRC_JSON_TYPE(ExclusiveOr);

// {"or": [...]}, {"and": [...]}, {"exclusiveOr": [...]} or {"has": flag}.
struct RequirementOp : std::variant<Or, And, ExclusiveOr, feature::RequirementFlag> {
    using variant::variant;

    // Whether FLAGS satisfy TREE. A `has` node matches a flag of the same name and the same known
    // details; a flag whose details were not understood matches nothing, not even itself.
    static bool does_match(const RequirementOp& tree, std::span<const feature::RequirementFlag* const> flags);
};
ZRC_JSON_TYPE(RequirementOp);

struct ConsumerRequirements {
    std::vector<feature::RequirementFlag> optional;
    std::optional<RequirementOp> required;  // absent: the room needs nothing
    bool operator==(const ConsumerRequirements&) const = default;

    // Whether PROVIDER can feed CONSUMER: its flags, required and optional together, satisfy the
    // consumer's tree, and each flag it marks required is one the consumer can use (an optional
    // flag of the consumer, or one accepted alone by a top-level term of the consumer's tree).
    static bool is_compatible_with(const ConsumerRequirements& consumer, const feature::Requirements& provider);
};
ZRC_JSON_TYPE(ConsumerRequirements);

// Whether A and B are the same known flag.
bool same_flag(const feature::RequirementFlag& a, const feature::RequirementFlag& b);

}  // namespace zrc::media::compatibility
