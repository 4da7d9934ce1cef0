#include "zrc/media/compatibility.hpp"

#include <algorithm>

#include "json/schema.hpp"

namespace zrc::media::compatibility {

using feature::RequirementFlag;

void json_read(json::Source& source, Or& value) { json_read(source, value.children); }
void json_write(json::Writer& writer, const Or& value) { json_write(writer, value.children); }
void json_read(json::Source& source, And& value) { json_read(source, value.children); }
void json_write(json::Writer& writer, const And& value) { json_write(writer, value.children); }
void json_read(json::Source& source, ExclusiveOr& value) { json_read(source, value.children); }
void json_write(json::Writer& writer, const ExclusiveOr& value) { json_write(writer, value.children); }

ZRC_JSON_DEFINE(RequirementOp, json::one_key_union("RequirementOp",
    json::newtype("or"),
    json::newtype("and"),
    json::newtype("exclusiveOr"),
    json::newtype("has")));

ZRC_JSON_DEFINE(ConsumerRequirements, json::record("ConsumerRequirements",
    json::field("optional", &ConsumerRequirements::optional),
    json::field("required", &ConsumerRequirements::required)));

bool same_flag(const RequirementFlag& a, const RequirementFlag& b) {
    return a.name == b.name && a.details.known && b.details.known && *a.details.known == *b.details.known;
}

namespace {

using Flags = std::span<const RequirementFlag* const>;

struct Matcher {
    Flags flags;

    bool operator()(const Or& node) const {
        return std::ranges::any_of(node.children, [this](const RequirementOp& c) { return matches(c); });
    }
    bool operator()(const And& node) const {
        return std::ranges::all_of(node.children, [this](const RequirementOp& c) { return matches(c); });
    }
    // Every child is evaluated: exactly one may hold.
    bool operator()(const ExclusiveOr& node) const {
        return std::ranges::count_if(node.children, [this](const RequirementOp& c) { return matches(c); }) == 1;
    }
    bool operator()(const RequirementFlag& flag) const {
        return std::ranges::any_of(flags, [&flag](const RequirementFlag* f) { return same_flag(*f, flag); });
    }
    bool matches(const RequirementOp& node) const { return std::visit(*this, static_cast<const RequirementOp::variant&>(node)); }
};

// The children of an inner root, or the root itself when it is a flag.
std::span<const RequirementOp> top_level_terms(const RequirementOp& root) {
    return std::visit(
        [&root]<class Node>(const Node& node) -> std::span<const RequirementOp> {
            if constexpr (std::is_same_v<Node, RequirementFlag>) {
                return {&root, 1};
            } else {
                return node.children;
            }
        },
        static_cast<const RequirementOp::variant&>(root));
}

}  // namespace

bool RequirementOp::does_match(const RequirementOp& tree, Flags flags) { return Matcher{flags}.matches(tree); }

bool ConsumerRequirements::is_compatible_with(const ConsumerRequirements& consumer,
                                              const feature::Requirements& provider) {
    std::span<const RequirementOp> terms;
    if (consumer.required) {
        std::vector<const RequirementFlag*> offered;
        offered.reserve(provider.required.size() + provider.optional.size());
        for (const RequirementFlag& f : provider.required) offered.push_back(&f);
        for (const RequirementFlag& f : provider.optional) offered.push_back(&f);
        if (!RequirementOp::does_match(*consumer.required, offered)) return false;
        terms = top_level_terms(*consumer.required);
    }
    // Each flag the provider insists on, taken alone, must be usable by the consumer.
    return std::ranges::all_of(provider.required, [&](const RequirementFlag& flag) {
        const RequirementFlag* alone[] = {&flag};
        return std::ranges::any_of(consumer.optional, [&](const RequirementFlag& o) { return same_flag(o, flag); }) ||
               std::ranges::any_of(terms, [&](const RequirementOp& t) { return RequirementOp::does_match(t, alone); });
    });
}

}  // namespace zrc::media::compatibility
