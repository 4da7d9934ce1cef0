#pragma once
// Which audiences an audience is built from. Audiences name one another by id (a lookalike its
// seed, a rule-based audience its source and the source of each combinator); the reserved id
// ALL_PUBLISHER_USERS may be named without any audience bearing it, and is never walked.
//
// Every walk here visits each audience once, whatever the number of paths that reach it, and keeps
// its own stack: a graph of stacked diamonds costs linear time and a chain of any length fits.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "zrc/ab_media/audience/audience.hpp"

namespace zrc::ab_media::audience {

inline constexpr std::string_view all_publisher_users = "ALL_PUBLISHER_USERS";

using IdSet = std::set<std::string, std::less<>>;

// The audiences of one list by id, with their references resolved. It points into the list, which
// must outlive it.
class Graph {
public:
    // Indexes AUDIENCES (when several bear one id, the last of them stands for it) and checks every
    // audience reachable from a root, an audience that is no other's source: each reference it
    // reaches must name an audience of the list or ALL_PUBLISHER_USERS, and no audience may be
    // reached again from its own references. Throws CompileError "Audience with id '…' not found"
    // or "Node with id '…' cannot be referenced".
    explicit Graph(const std::vector<Audience>& audiences);

    // The audience of ID, or null.
    const Audience* find(std::string_view id) const;

    // The audiences that TARGET is built from, directly or through others, each once, in the order a
    // depth-first walk (references in order) first reaches them. Not in it: TARGET itself,
    // ALL_PUBLISHER_USERS, the ids of STOP and what TARGET reaches only through them. A walk that
    // comes back to TARGET, or to any audience from its own references, throws "Node with id '…'
    // cannot be referenced" naming it; an id without audience, "Audience with id '…' not found".
    std::vector<const Audience*> dependencies(std::string_view target, const IdSet& stop) const;

private:
    static constexpr std::uint32_t no_node = 0xFFFFFFFF;       // the id names no audience
    static constexpr std::uint32_t all_publishers = 0xFFFFFFFE;  // ALL_PUBLISHER_USERS

    struct Reference {
        std::uint32_t node;     // or no_node, all_publishers
        std::string_view name;  // for the error texts
    };
    struct Node {
        std::string_view id;  // the audience's, kept at hand for the searches
        const Audience* audience;
        std::uint32_t first_reference;  // its references: [first_reference, next node's)
    };

    std::uint32_t index_of(std::string_view id) const;
    std::string_view id_of(std::uint32_t node) const { return nodes_[node].id; }
    const Reference* references_begin(std::uint32_t node) const { return references_.data() + nodes_[node].first_reference; }
    const Reference* references_end(std::uint32_t node) const {
        return references_.data() + (node + 1 < nodes_.size() ? nodes_[node + 1].first_reference : references_.size());
    }
    void walk(std::uint32_t start, std::vector<std::uint8_t>& state, std::vector<const Audience*>* found) const;

    std::vector<Node> nodes_;  // ascending by id
    std::vector<Reference> references_;
};

// The ids of the audiences that TARGET_REF is built from (Graph::dependencies, on a graph of
// AUDIENCES), in walk order.
std::vector<std::string> get_audience_dependencies(std::string_view target_ref, const std::vector<Audience>& audiences,
                                                   const IdSet& stop);

// Whether TARGET_REF, or any audience it is built from, is a lookalike audience. Besides the walk's
// failures, throws "Audience with id '…' does not exist" for a target that no audience bears (which
// the walk lets through only for ALL_PUBLISHER_USERS).
bool does_audience_depend_on_lookalike_audience(std::string_view target_ref, const std::vector<Audience>& audiences);

// "Audience with id 'ID' not found".
[[noreturn]] void fail_not_found(std::string_view id);

}  // namespace zrc::ab_media::audience
